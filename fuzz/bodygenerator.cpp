#include "fuzz/bodygenerator.h"

#include <functional>
#include <iterator>
#include <utility>

namespace bodygenerator {

namespace {

// The elements that the toolkit shows, with what they hold.
const char* const InlineElements[] = {"a",      "b",      "big", "cite", "code", "del", "dfn",  "em",    "font",
                                      "i",      "ins",    "kbd", "nobr", "q",    "s",   "samp", "small", "span",
                                      "strike", "strong", "sub", "sup",  "tt",   "u",   "var"};
const char* const BlockElements[] = {"address", "blockquote", "center", "dd", "div", "dl", "dt", "h1",
                                     "h2",      "h3",         "h4",     "h5", "h6",  "p",  "pre"};

// Fills one body: markup, and numbered words between it.
class Body
{
public:
    explicit Body(int bytes)
        : m_bytes(bytes)
    {}

    bool full() const { return m_html.size() >= m_bytes; }
    int bytes() const { return m_bytes; }
    void add(const QString& markup) { m_html += markup; }
    // The next word, as written. Each call is a statement of its own: the
    // order of two in one expression is the compiler's.
    QString word()
    {
        const QString word = QStringLiteral("w%1").arg(m_words.size());
        m_words.append(word);
        return word;
    }
    // A word written with more after it, in `markup`, shown as `shown`:
    // the whole is one word.
    void longWord(const QString& markup, const QString& shown)
    {
        const QString first = word();
        m_words.back() = first + shown;
        m_html += first + markup;
    }
    // Adds `unit` until the body is full.
    void repeat(const std::function<void()>& unit)
    {
        while (!full()) {
            unit();
        }
    }
    // Opens with `open` to half the size, then closes as often.
    void nest(const std::function<void()>& open, const QString& close)
    {
        int opened = 0;
        while (m_html.size() < m_bytes / 2) {
            open();
            ++opened;
        }
        for (int i = 0; i < opened && !full(); ++i) {
            m_html += close;
        }
    }
    GeneratedBody take(const QString& family) const { return {family, m_html, m_words}; }

private:
    const int m_bytes;
    QString m_html;
    QStringList m_words;
};

QString Repeated(const QString& text, int times)
{
    QString repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// The attributes a hostile sender gives every element.
QString Attributes(int number)
{
    static const QString Kinds[] = {
        QString(),
        QStringLiteral(" style=\"margin:100000px; font-size:9999px; line-height:10000%; padding:9e9px\""),
        QStringLiteral(" width=\"100000\" height=\"100000\" align=\"center\""),
        QStringLiteral(" size=\"7\" color=\"red\" title=\"tip\""),
        QStringLiteral(" class=\"c\" cellpadding=\"100000\" border=\"100000\" colspan=\"1000\" rowspan=\"1000\""),
    };
    return Kinds[number % 5];
}

using Family = std::function<void(Body&)>;

std::vector<std::pair<QString, Family>> Families()
{
    std::vector<std::pair<QString, Family>> families;
    for (const char* element : InlineElements) {
        const QString name = QString::fromLatin1(element);
        families.emplace_back(QStringLiteral("repeated <%1>").arg(name), [name](Body& body) {
            int n = 0;
            body.repeat([&] { body.add(QStringLiteral("<%1%2>%3</%1> ").arg(name, Attributes(n++), body.word())); });
        });
        families.emplace_back(QStringLiteral("nested <%1>").arg(name), [name](Body& body) {
            int n = 0;
            body.nest([&] { body.add(QStringLiteral("<%1%2>%3 ").arg(name, Attributes(n++), body.word())); },
                      QStringLiteral("</%1>").arg(name));
        });
    }
    for (const char* element : BlockElements) {
        const QString name = QString::fromLatin1(element);
        families.emplace_back(QStringLiteral("repeated <%1>").arg(name), [name](Body& body) {
            int n = 0;
            body.repeat([&] { body.add(QStringLiteral("<%1%2>%3</%1>").arg(name, Attributes(n++), body.word())); });
        });
        families.emplace_back(QStringLiteral("nested <%1>").arg(name), [name](Body& body) {
            int n = 0;
            body.nest([&] { body.add(QStringLiteral("<%1%2>%3").arg(name, Attributes(n++), body.word())); },
                      QStringLiteral("</%1>").arg(name));
        });
        // Past the parser's depth, a start tag that parts words.
        families.emplace_back(QStringLiteral("deep, then <%1> between words").arg(name), [name](Body& body) {
            body.add(Repeated(QStringLiteral("<div>"), 200));
            body.repeat([&] { body.add(body.word() + QStringLiteral("<%1>").arg(name)); });
        });
    }
    families.emplace_back(QStringLiteral("flat ordered list"), [](Body& body) {
        body.add(QStringLiteral("<ol start=\"3\">"));
        body.repeat([&] { body.add(QStringLiteral("<li>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("long lists numbered in every style, renumbered"), [](Body& body) {
        static const std::pair<const char*, const char*> Lists[] = {
            {"<ol type=\"a\" start=\"20\">", "</ol>"},
            {"<ol style=\"list-style-type: upper-roman\">", "</ol>"},
            {"<ul type=\"A\">", "</ul>"},
            {"<ol start=\"-3\" type=\"i\">", "</ol>"},
            {"<ol style=\"list-style: lower-alpha\" start=\"5000\">", "</ol>"},
        };
        int n = 0;
        body.repeat([&] {
            const auto& [start, end] = Lists[n++ % std::size(Lists)];
            body.add(QString::fromLatin1(start));
            for (int i = 0; i < 1300 && !body.full(); ++i) {
                body.add(i == 600 ? QStringLiteral("<li value=\"4990\">") : QStringLiteral("<li>"));
                body.add(body.word());
            }
            body.add(QString::fromLatin1(end));
        });
    });
    families.emplace_back(QStringLiteral("flat lists with closed items"), [](Body& body) {
        body.repeat([&] {
            body.add(QStringLiteral("<ul>"));
            for (int i = 0; i < 2000 && !body.full(); ++i) {
                body.add(QStringLiteral("<li value=\"7\">%1</li>").arg(body.word()));
            }
            body.add(QStringLiteral("</ul>"));
        });
    });
    families.emplace_back(QStringLiteral("nested lists"), [](Body& body) {
        body.nest([&] { body.add(QStringLiteral("<ol><li>") + body.word()); }, QStringLiteral("</li></ol>"));
    });
    families.emplace_back(QStringLiteral("items each holding a list"), [](Body& body) {
        body.add(QStringLiteral("<ol>"));
        body.repeat([&] {
            const QString item = body.word();
            const QString inner = body.word();
            body.add(QStringLiteral("<li>%1<ol><li>%2</ol>").arg(item, inner));
        });
    });
    families.emplace_back(QStringLiteral("an item five lists deep holding lists"), [](Body& body) {
        for (const char* list : {"<ol>", "<ul>", "<ol type=\"a\">", "<ul type=\"square\">", "<ol type=\"I\">"}) {
            body.add(QString::fromLatin1(list) + QStringLiteral("<li>") + body.word());
        }
        body.repeat([&] {
            const QString first = body.word();
            const QString second = body.word();
            body.add(QStringLiteral("<ul><li>%1<li>%2</ul>").arg(first, second));
        });
    });
    families.emplace_back(QStringLiteral("long table"), [](Body& body) {
        body.add(QStringLiteral("<table border=\"1\">"));
        body.repeat([&] {
            const QString left = body.word();
            const QString right = body.word();
            body.add(QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(left, right));
        });
    });
    families.emplace_back(QStringLiteral("nested tables"), [](Body& body) {
        body.nest([&] { body.add(QStringLiteral("<table><tr><td>") + body.word()); },
                  QStringLiteral("</td></tr></table>"));
    });
    families.emplace_back(QStringLiteral("wide row"), [](Body& body) {
        body.add(QStringLiteral("<table><tr>"));
        body.repeat([&] { body.add(QStringLiteral("<td>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("one long word"), [](Body& body) {
        const QString rest(body.bytes(), QLatin1Char('x'));
        body.longWord(rest, rest);
    });
    families.emplace_back(QStringLiteral("long words in markup"), [](Body& body) {
        body.repeat([&] {
            const QString y(3000, QLatin1Char('y'));
            const QString z(3000, QLatin1Char('z'));
            body.longWord(QStringLiteral("<b>") + y + QStringLiteral("</b>") + z, y + z);
            body.add(QStringLiteral(" "));
        });
    });
    families.emplace_back(QStringLiteral("one long paragraph"), [](Body& body) {
        body.add(QStringLiteral("<p>"));
        body.repeat([&] { body.add(body.word() + QStringLiteral(" ")); });
    });
    families.emplace_back(QStringLiteral("many attributes"), [](Body& body) {
        QString tag = QStringLiteral("<b");
        for (int i = 0; tag.size() < body.bytes(); ++i) {
            tag += QStringLiteral(" a%1").arg(i);
        }
        body.add(tag + QStringLiteral(">") + body.word() + QStringLiteral("</b>"));
    });
    families.emplace_back(QStringLiteral("long attributes"), [](Body& body) {
        body.repeat([&] {
            body.add(
                QStringLiteral("<a href=\"%1\" style=\"color:red;%2\">%3</a> ")
                    .arg(QString(5000, QLatin1Char('h')), Repeated(QStringLiteral("margin:1px;"), 500), body.word()));
        });
    });
    families.emplace_back(QStringLiteral("style sheets"), [](Body& body) {
        body.repeat([&] {
            body.add(QStringLiteral("<style>p { margin: 50px; font-size: 96px; line-height: 200% }</style><p>")
                     + body.word() + QStringLiteral("</p>"));
        });
    });
    families.emplace_back(QStringLiteral("one style sheet over every paragraph"), [](Body& body) {
        body.add(QStringLiteral("<style>p, li, td { margin-top: 50px; margin-bottom: 50px; padding: 50px; "
                                "font-size: 96px; line-height: 200% }</style>"));
        body.repeat([&] { body.add(QStringLiteral("<p>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("big font over every paragraph"), [](Body& body) {
        body.add(QStringLiteral("<font size=\"7\"><span style=\"font-size:96px; line-height:200%\">"));
        body.repeat([&] { body.add(QStringLiteral("<p>") + body.word()); });
    });
    families.emplace_back(QStringLiteral("pictures given a width"), [](Body& body) {
        body.repeat([&] { body.add(QStringLiteral("<img src=\"x\" width=\"4096\">") + body.word() + ' '); });
    });
    families.emplace_back(QStringLiteral("pictures given a height"), [](Body& body) {
        body.repeat([&] { body.add(QStringLiteral("<img src=\"x\" height=\"4096\">") + body.word() + ' '); });
    });
    families.emplace_back(QStringLiteral("pictures of every size"), [](Body& body) {
        int n = 0;
        body.repeat([&] {
            const int size = 1 << (n++ % 21);
            body.add(QStringLiteral("<img src=\"pictures:none%1.png\" width=\"%2\" height=\"%3\">%4 ")
                         .arg(n)
                         .arg(size)
                         .arg(1048576 / size)
                         .arg(body.word()));
        });
    });
    families.emplace_back(QStringLiteral("broken pictures"), [](Body& body) {
        body.repeat([&] { body.add(QStringLiteral("<img src=\"x\">") + body.word() + ' '); });
    });
    families.emplace_back(QStringLiteral("line breaks"),
                          [](Body& body) { body.repeat([&] { body.add(body.word() + QStringLiteral("<br>")); }); });
    families.emplace_back(QStringLiteral("runs of line breaks"), [](Body& body) {
        body.repeat([&] { body.add(body.word() + Repeated(QStringLiteral("<br>"), 1000)); });
    });
    families.emplace_back(QStringLiteral("rules"), [](Body& body) {
        body.repeat([&] { body.add(body.word() + QStringLiteral("<hr width=\"100000\">")); });
    });
    families.emplace_back(QStringLiteral("combining marks"), [](Body& body) {
        body.repeat([&] {
            const QString marked = QStringLiteral("a") + QString(2000, QChar(0x0301));
            body.longWord(marked, marked);
            body.add(QStringLiteral(" "));
        });
    });
    // What the parser reads as a comment, declaration or text, then depth.
    const char* const odd[] = {"<!-- x --!>", "<!-- x -->",   "<![CDATA[ x ]]>", "<?x y ?>",      "<? x >",
                               "<!x y>",      "<!DOCTYPE x>", "<!---->",         "<b x=\"1>2\">", "<b x=\f\"1></b>"};
    for (const char* each : odd) {
        const QString construct = QString::fromLatin1(each);
        const QString shown = QString(construct).replace(QLatin1Char('\f'), QLatin1String("\\f"));
        families.emplace_back(QStringLiteral("%1 then nesting").arg(shown), [construct](Body& body) {
            body.add(construct + QLatin1Char(' '));
            body.nest([&] { body.add(QStringLiteral("<b>") + body.word() + ' '); }, QStringLiteral("</b>"));
        });
        // Repeated: a reading that looks for what ends one of them through
        // the rest of the body, once for each, costs the square of its size.
        families.emplace_back(QStringLiteral("%1 repeated").arg(shown), [construct](Body& body) {
            body.repeat([&] { body.add(construct + QLatin1Char(' ') + body.word() + QLatin1Char(' ')); });
        });
    }
    families.emplace_back(QStringLiteral("every element nested and repeated"), [](Body& body) {
        int n = 0;
        body.repeat([&] {
            const int depth = n % 40;
            QString close;
            for (int i = 0; i < depth; ++i) {
                const int pick = (n + i) % 6;
                const char* element = pick == 0   ? BlockElements[(n + i) % 15]
                                      : pick == 1 ? "table"
                                      : pick == 2 ? "ul"
                                                  : InlineElements[(n + i) % 25];
                const QString name = QString::fromLatin1(element);
                if (name == QLatin1String("table")) {
                    body.add(QStringLiteral("<table%1><tr><td>").arg(Attributes(n + i)));
                    close.prepend(QStringLiteral("</td></tr></table>"));
                } else if (name == QLatin1String("ul")) {
                    body.add(QStringLiteral("<ul><li>"));
                    close.prepend(QStringLiteral("</li></ul>"));
                } else {
                    body.add(QStringLiteral("<%1%2>").arg(name, Attributes(n + i)));
                    close.prepend(QStringLiteral("</%1>").arg(name));
                }
                body.add(body.word() + ' ');
            }
            body.add(QStringLiteral("<img src=\"x\" width=\"%1\">").arg(n * 97 % 5000) + body.word() + ' ' + close);
            ++n;
        });
    });
    return families;
}

}  // namespace

std::vector<GeneratedBody> GeneratedBodies(int bytes)
{
    std::vector<GeneratedBody> bodies;
    for (const auto& [family, fill] : Families()) {
        Body body(bytes);
        fill(body);
        bodies.push_back(body.take(family));
    }
    return bodies;
}

}  // namespace bodygenerator
