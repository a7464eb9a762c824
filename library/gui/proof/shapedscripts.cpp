#include "library/gui/proof/shapedscripts.h"

#include "library/gui/proof/displaymarks.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFuture>
#include <QLatin1Char>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPromise>
#include <QRawFont>
#include <QRectF>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using ScriptTag = QByteArray;

// The object that stands for a run of letters shown as boxes (ShapedScripts::BoxLetters), and its property that
// holds how many letters it stands for.
constexpr int BoxedLettersObject = QTextFormat::UserObject + 0x25A1;
constexpr int BoxedLetterCount = QTextFormat::UserProperty + 0x25A1;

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
void EachScriptIn(const QString& text, Visit visit);

// Starts reading the installed fonts' tables, on a thread of their own, unless they are read or being read; the
// caller holds the tables' mutex.
void StartReading(InstalledTables& tables)
{
    if (tables.started) {
        return;
    }
    tables.started = true;
    tables.running = true;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    tables.reading = promise->future();
    std::thread([promise] { ReadInstalledTables(*promise); }).detach();
}

// Whether `text` holds a letter of a script that needs the fonts' tables.
bool NeedsAnyTables(const QString& text)
{
    bool needed = false;
    EachScriptIn(text, [&needed](qsizetype, bool, QChar::Script script) {
        needed = ShapedScripts::NeedsTables(script);
        return !needed;
    });
    return needed;
}

// Past the markup that begins at `at` of `html` (a '<'): a tag (its quoted values may hold a '>'), a comment, or a
// style sheet, script or title whole, whose words no page lays out.
qsizetype PastMarkup(const QString& html, qsizetype at)
{
    const qsizetype size = html.size();
    if (QStringView(html).mid(at, 4) == QLatin1String("<!--")) {
        for (qsizetype end = at + 4; end + 2 < size; ++end) {
            if (html[end] == QLatin1Char('-') && html[end + 1] == QLatin1Char('-')
                && html[end + 2] == QLatin1Char('>')) {
                return end + 3;
            }
        }
        return size;
    }
    QChar quote;
    qsizetype end = at + 1;
    for (; end < size; ++end) {
        const QChar c = html[end];
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
    }
    end = std::min(end + 1, size);
    qsizetype nameEnd = at + 1;
    while (nameEnd < end && html[nameEnd].isLetter()) {
        ++nameEnd;
    }
    const QStringView name = QStringView(html).mid(at + 1, nameEnd - at - 1);
    const bool unshown = name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0
                         || name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
                         || name.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0;
    if (!unshown || html[end - 1] != QLatin1Char('>') || (end >= 2 && html[end - 2] == QLatin1Char('/'))) {
        return end;
    }
    // Up to the element's end tag, and past it.
    for (qsizetype close = end; close + 1 < size; ++close) {
        if (html[close] == QLatin1Char('<') && html[close + 1] == QLatin1Char('/')
            && QStringView(html).mid(close + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            return PastMarkup(html, close);
        }
    }
    return size;
}

// The character that a numeric reference at `at` of `html` (a '&') stands for, and its length; none for another
// reference.
std::pair<char32_t, qsizetype> ReferenceAt(const QString& html, qsizetype at)
{
    const qsizetype size = html.size();
    if (at + 2 >= size || html[at + 1] != QLatin1Char('#')) {
        return {0, 0};
    }
    const bool hex = html[at + 2] == QLatin1Char('x') || html[at + 2] == QLatin1Char('X');
    char32_t code = 0;
    qsizetype end = at + (hex ? 3 : 2);
    // At most seven digits: past U+10FFFF is no character.
    for (const qsizetype first = end; end < size && end - first < 8; ++end) {
        const int digit = html[end].digitValue();
        const int hexDigit = QStringView(u"abcdef").indexOf(html[end].toLower());
        if (digit >= 0) {
            code = code * (hex ? 16 : 10) + char32_t(digit);
        } else if (hex && hexDigit >= 0) {
            code = code * 16 + char32_t(10 + hexDigit);
        } else {
            break;
        }
    }
    if (end >= size || html[end] != QLatin1Char(';') || code == 0 || code > 0x10FFFF) {
        return {0, 0};
    }
    return {code, end + 1 - at};
}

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

// `html` with each letter of its text (not of its markup) of a script that no installed font shapes as what `box`
// writes for it (given the letter, and whether the letter before it was boxed right before it too).
template <typename Box>
QString BoxedHtmlWith(const QString& html, Box writeBox)
{
    QString boxed;
    // The HTML before this is in `boxed` (or left as it was).
    qsizetype copied = 0;
    bool again = false;
    const auto box = [&](qsizetype at, qsizetype length, QStringView letter) {
        boxed += QStringView(html).mid(copied, at - copied);
        boxed += writeBox(letter, again);
        again = !again;
        copied = at + length;
    };
    const qsizetype size = html.size();
    for (qsizetype at = 0; at < size;) {
        const QChar c = html[at];
        if (c == QLatin1Char('<')) {
            at = PastMarkup(html, at);
            continue;
        }
        if (c == QLatin1Char('&')) {
            const auto [code, length] = ReferenceAt(html, at);
            if (length > 0 && ShapedScripts::VerdictOf(QChar::script(code)) == ShapedScripts::Verdict::Boxed) {
                const QString letter = QString::fromUcs4(&code, 1);
                box(at, length, letter);
            }
            at += std::max<qsizetype>(length, 1);
            continue;
        }
        const bool pair = c.isHighSurrogate() && at + 1 < size && html[at + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t code = pair ? QChar::surrogateToUcs4(c, html[at + 1]) : char32_t(c.unicode());
        if (ShapedScripts::VerdictOf(QChar::script(code)) == ShapedScripts::Verdict::Boxed) {
            box(at, length, QStringView(html).mid(at, length));
        }
        at += length;
    }
    if (copied == 0) {
        return html;
    }
    boxed += QStringView(html).mid(copied);
    return boxed;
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
    if (!NeedsAnyTables(text)) {
        return;
    }
    InstalledTables& tables = Tables();
    const std::lock_guard<std::mutex> lock(tables.mutex);
    StartReading(tables);
    m_watcher.setFuture(tables.reading);
}

bool ShapedScripts::AwaitVerdicts(const QString& text, const std::function<bool()>& gone)
{
    if (Knows(text)) {
        return true;
    }
    InstalledTables& tables = Tables();
    std::unique_lock<std::mutex> lock(tables.mutex);
    StartReading(tables);
    // Looked at again now and then: whoever waits may be gone meanwhile.
    while (!tables.ended.wait_for(lock, std::chrono::milliseconds(10), [&tables] { return tables.read; })) {
        lock.unlock();
        if (gone()) {
            return false;
        }
        lock.lock();
    }
    return true;
}

QString ShapedScripts::BoxedHtml(const QString& html)
{
    return BoxedHtmlWith(html, [](QStringView letter, bool again) { return displaymarks::Boxed(letter, again); });
}

QString ShapedScripts::BareBoxedHtml(const QString& html)
{
    return BoxedHtmlWith(html, [](QStringView, bool) { return QStringLiteral("\u25A1"); });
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

void ShapedScripts::BoxLetters(QTextDocument& document)
{
    BoxLetters(document, document.toRawText());
}

void ShapedScripts::BoxLetters(QTextDocument& document, const QString& stored)
{
    // The runs of letters to box, where they stand in the document's text and how many letters each holds.
    struct Run
    {
        qsizetype start;
        qsizetype length;
        int letters;
    };
    std::vector<Run> runs;
    EachScriptIn(stored, [&runs](qsizetype at, bool pair, QChar::Script script) {
        if (VerdictOf(script) != Verdict::Boxed) {
            return true;
        }
        const qsizetype length = pair ? 2 : 1;
        if (!runs.empty() && runs.back().start + runs.back().length == at) {
            runs.back().length += length;
            ++runs.back().letters;
        } else {
            runs.push_back({at, length, 1});
        }
        return true;
    });
    if (runs.empty()) {
        return;
    }
    // From the last run back: each replaced leaves the positions before it where they were.
    QTextCursor cursor(&document);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        // An object in the format of the run's first letter: no character, to lay out or to write as text.
        cursor.setPosition(static_cast<int>(run->start + 1));
        QTextImageFormat boxes;
        boxes.merge(cursor.charFormat());
        boxes.setObjectType(BoxedLettersObject);
        boxes.setProperty(BoxedLetterCount, run->letters);
        cursor.setPosition(static_cast<int>(run->start));
        cursor.setPosition(static_cast<int>(run->start + run->length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.insertImage(boxes);
    }
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->registerHandler(BoxedLettersObject, new LetterBoxes(layout));
}

LetterBoxes::LetterBoxes(QObject* parent)
    : QObject(parent)
{}

QSizeF LetterBoxes::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    QPaintDevice* device = document ? document->documentLayout()->paintDevice() : nullptr;
    const QFontMetricsF metrics(format.toCharFormat().font(), device);
    // A box as wide as it is high, and a tenth of that on either side.
    const qreal high = metrics.ascent() * 0.8;
    return {format.intProperty(BoxedLetterCount) * high * 1.2, high};
}

void LetterBoxes::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    const int letters = std::max(format.intProperty(BoxedLetterCount), 1);
    const qreal advance = rect.width() / letters;
    const qreal side = rect.height();
    painter->save();
    QPen pen = painter->pen();
    pen.setWidthF(side / 12);
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        pen.setColor(format.toCharFormat().foreground().color());
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (int letter = 0; letter < letters; ++letter) {
        const qreal left = rect.left() + letter * advance + (advance - side) / 2;
        painter->drawRect(
            QRectF(left + pen.widthF() / 2, rect.top() + pen.widthF() / 2, side - pen.widthF(), side - pen.widthF()));
    }
    painter->restore();
}
