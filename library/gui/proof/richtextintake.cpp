#include "library/gui/proof/richtextintake.h"

#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/intakewriter.h"
#include "library/gui/proof/richtextnesting.h"

#include <QByteArray>
#include <QString>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace richtextintake {

namespace {

using detail::BoundedWriter;
using detail::FromXml;

BoundedWriter& WriterOf(void* context)
{
    return *static_cast<BoundedWriter*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

void OnStartElement(void* context, const xmlChar* name, const xmlChar** attributes)
{
    // The parser reports a start tag it read with the tag's end ('>', "/>")
    // or the text's end next; a paragraph it opens for words that stand
    // before the body's first element, with those words next.
    const xmlParserInputPtr input = static_cast<htmlParserCtxtPtr>(context)->input;
    const xmlChar next = input && input->cur ? *input->cur : 0;
    const bool implied =
        std::strcmp(reinterpret_cast<const char*>(name), "p") == 0 && next != '>' && next != '/' && next != 0;
    WriterOf(context).start(reinterpret_cast<const char*>(name), attributes, implied);
}

// Whether the text before `at` (from `base` on) ends with the end tag of
// `name`.
bool AfterEndTagOf(const xmlChar* base, const xmlChar* at, const char* name)
{
    const xmlChar* before = at;
    if (before == base || *--before != '>') {
        return false;
    }
    while (before > base && std::isspace(before[-1])) {
        --before;
    }
    const std::size_t length = std::strlen(name);
    if (static_cast<std::size_t>(before - base) < length + 2) {
        return false;
    }
    before -= length;
    return before[-2] == '<' && before[-1] == '/'
           && xmlStrncasecmp(before, reinterpret_cast<const xmlChar*>(name), static_cast<int>(length)) == 0;
}

// The name of the end tag that the text before `at` (from `base` on) ends
// with, in small letters; empty when it ends with none.
QByteArray EndTagBefore(const xmlChar* base, const xmlChar* at)
{
    const xmlChar* before = at;
    if (before == base || *--before != '>') {
        return QByteArray();
    }
    // No name the writer keeps is longer, and the spaces after one are
    // read as far as they read alike: the tag is read in bounded time.
    constexpr int LongestName = 16;
    for (int spaces = 0; before > base && std::isspace(before[-1]) && spaces < LongestName; ++spaces) {
        --before;
    }
    const xmlChar* nameEnd = before;
    while (before > base && std::isalnum(before[-1]) && nameEnd - before < LongestName) {
        --before;
    }
    if (before - base < 2 || before == nameEnd || before[-2] != '<' || before[-1] != '/') {
        return QByteArray();
    }
    QByteArray tag;
    for (const xmlChar* letter = before; letter < nameEnd; ++letter) {
        tag += static_cast<char>(std::tolower(*letter));
    }
    return tag;
}

void OnEndElement(void* context, const xmlChar* name)
{
    // The parser closes what is still open at the text's end with nothing
    // left to read; an end tag it read last leaves its '>' just before.
    const xmlParserInputPtr input = static_cast<htmlParserCtxtPtr>(context)->input;
    const bool atTextEnd = input && input->cur && *input->cur == 0 && input->cur > input->base && input->cur[-1] != '>';
    const char* ended = reinterpret_cast<const char*>(name);
    // An element it ends for a start tag it reads next, not for an end tag
    // of its own: that tag's name.
    QByteArray beforeStart;
    if (input && input->cur && input->cur[0] == '<' && std::isalpha(input->cur[1])
        && !AfterEndTagOf(input->base, input->cur, ended)) {
        // Only the few elements a list ends for matter: a name is read no
        // further than theirs.
        constexpr int LongestName = 16;
        for (const xmlChar* tag = input->cur + 1; std::isalnum(*tag) && beforeStart.size() < LongestName; ++tag) {
            beforeStart += static_cast<char>(std::tolower(*tag));
        }
    }
    // The end tag it ends the element for, and where it ends in the text.
    QByteArray endTag;
    if (beforeStart.isEmpty() && input && input->cur) {
        endTag = EndTagBefore(input->base, input->cur);
    }
    const qsizetype endTagAt = endTag.isEmpty() ? -1 : static_cast<qsizetype>(input->cur - input->base);
    WriterOf(context).end(atTextEnd, ended, beforeStart, {endTag, endTagAt});
}

// Whether `text` opens <html> or <body> (a start tag of either name, in any
// case), which the toolkit reads the blocks after under.
bool OpensHtmlOrBody(const QByteArray& text)
{
    constexpr qsizetype NameLength = 4;
    for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
        const qsizetype end = at + 1 + NameLength;
        const bool named = end <= text.size()
                           && (qstrnicmp(text.constData() + at + 1, "html", NameLength) == 0
                               || qstrnicmp(text.constData() + at + 1, "body", NameLength) == 0);
        if (named && (end == text.size() || !std::isalnum(static_cast<unsigned char>(text.at(end))))) {
            return true;
        }
    }
    return false;
}

void OnCharacters(void* context, const xmlChar* text, int length)
{
    WriterOf(context).text(FromXml(text, length));
}

void OnParserError(void* context, xmlErrorPtr error)
{
    // An end tag that ends nothing the parser holds open.
    if (error && error->code == XML_ERR_TAG_NAME_MISMATCH && error->str1) {
        WriterOf(context).strayEnd(error->str1);
    }
}

}  // namespace

BoundedPage BoundedBody(const QString& html, Purpose purpose)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    QString input = html;
    // A NUL would end the parser's reading early; the words after it stay.
    input.replace(QChar(0), QChar::ReplacementCharacter);
    // The toolkit writes a list item's style twice, the first one empty; the
    // parser keeps only the first of two attributes of one name.
    input.replace(QLatin1String("<li style=\"\" style=\""), QLatin1String("<li style=\""));
    // Far deeper than anything kept, and shallow enough that the parser's
    // search of its open elements stays cheap.
    constexpr int MaximumParserDepth = 128;
    const QByteArray bytes = WithinNestingDepth(input.toUtf8(), MaximumParserDepth);

    BoundedWriter writer(purpose);
    if (!OpensHtmlOrBody(bytes)) {
        writer.topUnderTheRoot();
    }
    htmlParserCtxtPtr context = htmlCreateMemoryParserCtxt(bytes.constData(), static_cast<int>(bytes.size()));
    if (!context) {
        return writer.page();
    }
    htmlSAXHandler handler{};
    handler.startElement = OnStartElement;
    handler.endElement = OnEndElement;
    handler.characters = OnCharacters;
    handler.ignorableWhitespace = OnCharacters;
    handler.cdataBlock = OnCharacters;
    handler.serror = OnParserError;
    handler.initialized = XML_SAX2_MAGIC;
    *context->sax = handler;
    context->userData = context;
    context->_private = &writer;
    // The text was decoded already: a charset it names is not read again.
    htmlCtxtUseOptions(context, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
                                    | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);
    xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(context);
    htmlFreeParserCtxt(context);
    return writer.page();
}

HtmlParts EditingSteps(const QString& html)
{
    return BoundedBody(html, Purpose::Editing).stepParts();
}

QString BoundedHtml(const QString& html)
{
    return BoundedBody(html).html();
}

}  // namespace richtextintake
