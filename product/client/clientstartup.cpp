#include "product/client/clientstartup.h"

#include "library/core/lib/timezonedatabase.h"
#include "library/gui/framework/resourcecopy.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/richtext/spellchecker.h"
#include "product/client/clientstyle.h"

#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "groupkey3.pb.h"
#include "message3.pb.h"
#include "messagefolder3.pb.h"
#include "securitydescriptor3.pb.h"
#include "user3.pb.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMetaType>
#include <QTemporaryFile>
#include <QtGlobal>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <exception>
#include <sstream>

namespace {

const QString ApplicationName = QStringLiteral("QuenlarkClient");
const QString ApplicationVersion = QStringLiteral("1.0.0");
// Together with the application name they locate the stored settings: they
// never change from release to release.
const QString OrganizationName = QStringLiteral("Quenlark");
const QString OrganizationDomain = QStringLiteral("quenlark.example");
const QString TranslationsResourceFileName = QStringLiteral(":build/client_en.qm");
const QString TimeZoneResourceFileName = QStringLiteral(":resources/resource.tmz");
const QString DictionaryResourceFileName = QStringLiteral(":resources/resource.dic");
const QString AffixResourceFileName = QStringLiteral(":resources/resource.aff");
const QString WindowIconResourceFileName = QStringLiteral(":icons/32x32/application.png");

// The copy's name, or an empty name, with a warning, when the resource could
// not be copied (the temporary folder cannot be written).
QString CopyResource(const QString& resourceName, QTemporaryFile& file)
{
    const QString fileName = utils::CopyResourceToTempororyFile(resourceName, file);
    if (fileName.isEmpty()) {
        qWarning("Cannot copy the built-in %s to a temporary file!", qUtf8Printable(resourceName));
    }
    return fileName;
}

// Reads the built-in table into the database; what it cannot read is told
// in a warning, and the regions read before stay.
void LoadBuiltInTimeZoneTable(TimeZoneDatabase& database)
{
    QFile resource(TimeZoneResourceFileName);
    if (!resource.open(QIODevice::ReadOnly)) {
        qWarning("Cannot read the built-in %s!", qUtf8Printable(TimeZoneResourceFileName));
        return;
    }
    std::istringstream table(resource.readAll().toStdString());
    try {
        database.loadFromStream(table);
    } catch (const std::exception& error) {
        qWarning("Cannot read the built-in %s: %s", qUtf8Printable(TimeZoneResourceFileName), error.what());
    }
}

}  // namespace

struct ClientStartup::DictionaryCopies
{
    QTemporaryFile dictionary;
    QTemporaryFile affix;
};

ClientStartup::ClientStartup()
    : m_dictionaryCopies(std::make_shared<DictionaryCopies>())
{}

ClientStartup::~ClientStartup() = default;

// The bundles live in a static library; their registration at static
// initialisation may be dropped by the linker, so it is repeated here.
static void InitializeClientResources()
{
    Q_INIT_RESOURCE(client);
    Q_INIT_RESOURCE(client_translation);
}

void ClientStartup::prepare()
{
    setUpApplication();
    installTranslation();
    prepareTimeZoneTable();
    prepareSpellChecker();
    registerRecordTypes();
}

void ClientStartup::setUpApplication()
{
    QApplication::setStyle(new ClientStyle);
    // From here on the system's ACE messages (transport errors, audit lines,
    // assertion failures) go to the system log under the application's name.
    ACE_LOG_MSG->open(ApplicationName.toUtf8().constData(), ACE_Log_Msg::SYSLOG, nullptr);
    InitializeClientResources();
    QApplication::setWindowIcon(ResourceIcon(WindowIconResourceFileName));
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationVersion(ApplicationVersion);
    QApplication::setOrganizationName(OrganizationName);
    QApplication::setOrganizationDomain(OrganizationDomain);
}

void ClientStartup::installTranslation()
{
    // Without it every text shows its id.
    if (m_translator.load(TranslationsResourceFileName, QString(), QString(), QString())) {
        QApplication::installTranslator(&m_translator);
    }
}

void ClientStartup::prepareTimeZoneTable()
{
    ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->loadWhenFirstNeeded(LoadBuiltInTimeZoneTable);
}

void ClientStartup::prepareSpellChecker()
{
    // Hunspell reads only files, and reads them again whenever the spell
    // checker is reset, so the copies live as long as the client.
    const std::weak_ptr<DictionaryCopies> weakCopies = m_dictionaryCopies;
    ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance()->resetWhenFirstNeeded(
        [weakCopies](SpellChecker& spellChecker) {
            const std::shared_ptr<DictionaryCopies> copies = weakCopies.lock();
            if (!copies) {
                return;
            }
            spellChecker.setDictionaryFile(CopyResource(DictionaryResourceFileName, copies->dictionary).toStdString());
            spellChecker.setAffixFile(CopyResource(AffixResourceFileName, copies->affix).toStdString());
        });
}

void ClientStartup::registerRecordTypes()
{
    // Item data and signals carry these records in variants.
    qRegisterMetaType<zarv::data::User>();
    qRegisterMetaType<zarv::data::Folder>();
    qRegisterMetaType<zarv::data::Document>();
    qRegisterMetaType<zarv::data::GroupKey>();
    qRegisterMetaType<zarv::data::FolderKey>();
    qRegisterMetaType<zarv::data::DocumentKey>();
    qRegisterMetaType<zarv::data::SecurityDescriptor>();
    qRegisterMetaType<zarv::data::Message>();
    qRegisterMetaType<zarv::data::MessageFolder>();
}
