#include "library/gui/proof/shapedscripts.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFuture>
#include <QPromise>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

using ScriptTag = QByteArray;

// What the process has read of the installed fonts' tables.
struct InstalledTables
{
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    bool read = false;
    bool running = false;
    int fontsRead = 0;
    QFuture<void> reading;
    std::array<ShapedScripts::Verdict, QChar::ScriptCount> verdicts{};
};

InstalledTables& Tables()
{
    static InstalledTables tables;
    return tables;
}

// The tags by which the toolkit (through HarfBuzz) looks a script up in a font's tables: the tags of the newer and
// newest shaping of the scripts of India first, then the old one.
QList<ScriptTag> TagsOf(QChar::Script script)
{
    const auto indic = [](const char* newer, const char* old) {
        return QList<ScriptTag>{ScriptTag(newer).left(3) + '3', ScriptTag(newer), ScriptTag(old)};
    };
    switch (script) {
    case QChar::Script_Syriac:
        return {"syrc"};
    case QChar::Script_Thaana:
        return {"thaa"};
    case QChar::Script_Devanagari:
        return indic("dev2", "deva");
    case QChar::Script_Bengali:
        return indic("bng2", "beng");
    case QChar::Script_Gurmukhi:
        return indic("gur2", "guru");
    case QChar::Script_Gujarati:
        return indic("gjr2", "gujr");
    case QChar::Script_Oriya:
        return indic("ory2", "orya");
    case QChar::Script_Tamil:
        return indic("tml2", "taml");
    case QChar::Script_Telugu:
        return indic("tel2", "telu");
    case QChar::Script_Kannada:
        return indic("knd2", "knda");
    case QChar::Script_Malayalam:
        return indic("mlm2", "mlym");
    case QChar::Script_Sinhala:
        return {"sinh"};
    case QChar::Script_Khmer:
        return {"khmr"};
    case QChar::Script_Nko:
        return {"nko "};
    default:
        return {};
    }
}

// The scripts that a font's substitution table names: its script list's tags.
std::set<ScriptTag> ScriptsNamedIn(const QByteArray& substitutions)
{
    std::set<ScriptTag> named;
    const auto* data = reinterpret_cast<const uchar*>(substitutions.constData());
    const qsizetype size = substitutions.size();
    if (size < 10) {
        return named;
    }
    const qsizetype list = qFromBigEndian<quint16>(data + 4);
    if (list + 2 > size) {
        return named;
    }
    const int count = qFromBigEndian<quint16>(data + list);
    for (int record = 0; record < count && list + 2 + 6 * (record + 1) <= size; ++record) {
        named.insert(ScriptTag(reinterpret_cast<const char*>(data + list + 2 + 6 * record), 4));
    }
    return named;
}

// Reads the tables of every installed font, on the calling thread, a font at a time, and tells the verdicts.
void ReadInstalledTables(QPromise<void>& promise)
{
    InstalledTables& tables = Tables();
    std::set<ScriptTag> named;
    bool morphs = false;
    for (const QString& family : QFontDatabase::families()) {
        QFont font(family);
        // The font itself, not the fall-back fonts behind it.
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        const std::set<ScriptTag> scripts = ScriptsNamedIn(raw.fontTable("GSUB"));
        named.insert(scripts.begin(), scripts.end());
        // A font of Apple's morphing tables shapes whatever it holds, as the toolkit takes it.
        morphs = morphs || !raw.fontTable("morx").isEmpty() || !raw.fontTable("mort").isEmpty();
        const std::lock_guard<std::mutex> lock(tables.mutex);
        ++tables.fontsRead;
    }
    {
        const std::lock_guard<std::mutex> lock(tables.mutex);
        for (int script = 0; script < QChar::ScriptCount; ++script) {
            bool shaped = morphs || !ShapedScripts::NeedsTables(QChar::Script(script));
            for (const ScriptTag& tag : TagsOf(QChar::Script(script))) {
                shaped = shaped || named.count(tag) > 0;
            }
            tables.verdicts[static_cast<std::size_t>(script)] =
                shaped ? ShapedScripts::Verdict::Shaped : ShapedScripts::Verdict::Boxed;
        }
        tables.read = true;
    }
    promise.finish();
    const std::lock_guard<std::mutex> lock(tables.mutex);
    tables.running = false;
    tables.ended.notify_all();
}

// Calls `visit` with the position, whether a surrogate pair stands there, and the script of each character of
// `text` (a surrogate pair as one) until it says to stop.
template <typename Visit>
void EachScriptIn(const QString& text, Visit visit)
{
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text[at];
        const bool pair = c.isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[at + 1]) : char32_t(c.unicode());
        if (!visit(at, pair, QChar::script(code))) {
            return;
        }
        at += pair ? 1 : 0;
    }
}

}  // namespace

ShapedScripts::ShapedScripts(QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &ShapedScripts::learned);
}

ShapedScripts::~ShapedScripts() = default;

bool ShapedScripts::NeedsTables(QChar::Script script)
{
    // As the toolkit has it: those it shapes through a font's own tables or not at all.
    return (script >= QChar::Script_Syriac && script <= QChar::Script_Sinhala) || script == QChar::Script_Khmer
           || script == QChar::Script_Nko;
}

void ShapedScripts::learn(const QString& text)
{
    bool needed = false;
    EachScriptIn(text, [&needed](qsizetype, bool, QChar::Script script) {
        needed = NeedsTables(script);
        return !needed;
    });
    if (!needed) {
        return;
    }
    InstalledTables& tables = Tables();
    const std::lock_guard<std::mutex> lock(tables.mutex);
    if (!tables.started) {
        tables.started = true;
        tables.running = true;
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        tables.reading = promise->future();
        std::thread([promise] { ReadInstalledTables(*promise); }).detach();
    }
    m_watcher.setFuture(tables.reading);
}

bool ShapedScripts::Knows(const QString& text)
{
    bool known = true;
    EachScriptIn(text, [&known](qsizetype, bool, QChar::Script script) {
        known = VerdictOf(script) != Verdict::Unknown;
        return known;
    });
    return known;
}

ShapedScripts::Verdict ShapedScripts::VerdictOf(QChar::Script script)
{
    if (!NeedsTables(script)) {
        return Verdict::Shaped;
    }
    InstalledTables& tables = Tables();
    const std::lock_guard<std::mutex> lock(tables.mutex);
    return tables.read ? tables.verdicts[static_cast<std::size_t>(script)] : Verdict::Unknown;
}

QString ShapedScripts::Boxed(QString text)
{
    // The box the toolkit would draw, and a zero-width non-joiner in place of a pair's low surrogate.
    constexpr char16_t Box = 0x25A1;
    constexpr char16_t ZeroWidthNonJoiner = 0x200C;
    EachScriptIn(text, [&text](qsizetype at, bool pair, QChar::Script script) {
        if (VerdictOf(script) == Verdict::Boxed) {
            text[at] = QChar(Box);
            if (pair) {
                text[at + 1] = QChar(ZeroWidthNonJoiner);
            }
        }
        return true;
    });
    return text;
}

void ShapedScripts::waitUntilLearned()
{
    m_watcher.waitForFinished();
}

void ShapedScripts::awaitVerdicts(const QString& text)
{
    if (Knows(text)) {
        return;
    }
    learn(text);
    waitUntilLearned();
}

int ShapedScripts::FontsRead()
{
    InstalledTables& tables = Tables();
    const std::lock_guard<std::mutex> lock(tables.mutex);
    return tables.fontsRead;
}

bool ShapedScripts::EndLearning(int milliseconds)
{
    InstalledTables& tables = Tables();
    std::unique_lock<std::mutex> lock(tables.mutex);
    return tables.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&tables] { return !tables.running; });
}
