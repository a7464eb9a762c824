#include "tests/support/consoletestsupport.h"

#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "product/client/view/console/consoleview.h"
#include "tests/support/clientsession.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/sessionkey.h"

#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace consoletest {

ConsoleView* FindConsole()
{
    ConsoleView* console = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<ConsoleView*>(widget)) {
            EXPECT_EQ(console, nullptr) << "more than one console";
            console = found;
        }
    }
    return console;
}

QAction* ConsoleAction(const ConsoleView* console, const char* text)
{
    QAction* found = console ? testsupport::ChildWithText<QAction>(*console, QString::fromUtf8(text)) : nullptr;
    EXPECT_NE(found, nullptr) << text;
    // Kept for the whole program: it only serves a test that failed already.
    static QAction* const standIn = new QAction;
    return found ? found : standIn;
}

bool RunUntilQuit(const std::function<void()>& start, std::chrono::milliseconds timeout)
{
    constexpr int TimedOut = 99;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(TimedOut); });
    watchdog.start(timeout);
    QTimer::singleShot(0, start);
    const bool quit = QCoreApplication::exec() != TimedOut;
    // A quit may still be on its way (the application's quit event), and one
    // that arrives outside the application's loop would end every later
    // dialog's loop at once: one more turn of the loop takes it in, and the
    // loop's end leaves none standing.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return quit;
}

Session CurrentSession()
{
    Session session{};
    const unsigned char* key = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->getEkey();
    std::copy(key, key + session.key.size(), session.key.begin());
    session.id = MessageDispatcher::getSessionId();
    return session;
}

void InstallSession(const Session& session)
{
    testsupport::InstallSessionKey(session.key);
    MessageDispatcher::setSessionId(session.id);
}

DictionaryReply SelectDictionary(int userId)
{
    zarv::data::SelectDictionaryRequest request;
    request.set_dictionary_user_id(userId);
    std::string payload;
    EXPECT_TRUE(request.SerializeToString(&payload));
    MessageDispatcher dispatcher(common::SelectDictionary, common::Untagged, payload);
    DictionaryReply result;
    result.replied = dispatcher.dispatch();
    result.majorErcode = dispatcher.getMajorErcode();
    zarv::data::SelectDictionaryReply reply;
    if (result.replied && reply.ParseFromString(dispatcher.getReply())) {
        for (const zarv::data::Dictionary& dictionary : reply.dictionary()) {
            result.words.push_back(dictionary.dictionary_word());
        }
    }
    return result;
}

}  // namespace consoletest
