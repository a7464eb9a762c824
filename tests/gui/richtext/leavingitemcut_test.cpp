// A part of a page that begins or ends on either side of where a step of
// the display cuts a list item leaves by every road as the same part of the
// stored body read whole: the margins of the blocks on either side of the
// cut, the numbers of the list and their style. The display closes the list
// at the cut and opens it again, writing the numbers of a numbered list
// before its items, and what leaves undoes both.

#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/leavingtext.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using leavingcompare::FirstDifference;
using leavingcompare::SignatureOfHtml;
using leavingcompare::TextDifference;
using leavingcompare::UnitsOf;
using richtextintake::BoundedBody;
using shownbody::Left;
using shownbody::ShownAndStored;
using shownbody::Way;
using shownbody::WordsPart;

// A list whose item between the words "lead" and "next" is the one cut: its
// words are "first" and, where it holds a second block, "second". `%1` is the
// list's start tag, `%2` the item's own.
struct ItemCutCase
{
    const char* name;
    const char* list;
    const char* item;
    const char* blocks;
};

constexpr ItemCutCase ItemCutCases[] = {
    {"bullets_item_of_one_block", "<ul>", "<li>", "<p>first</p>"},
    {"bullets_item_of_two_blocks", "<ul>", "<li>", "<p>first</p><p>second</p>"},
    {"bullets_item_of_words_and_a_block", "<ul>", "<li>", "first<p>second</p>"},
    {"numbers_item_of_one_block", "<ol>", "<li>", "<p>first</p>"},
    {"numbers_item_of_two_blocks", "<ol>", "<li>", "<p>first</p><p>second</p>"},
    {"numbers_item_of_two_divisions", "<ol>", "<li>", "<div>first</div><div>second</div>"},
    {"style_on_the_list_item_of_one_block", "<ol style=\"list-style-type:lower-alpha\">", "<li>", "<p>first</p>"},
    {"style_on_the_list_item_of_two_blocks", "<ol style=\"list-style-type:upper-roman\">", "<li>",
     "<p>first</p><p>second</p>"},
    {"type_on_the_list_item_of_two_blocks", "<ol type=\"a\">", "<li>", "<p>first</p><p>second</p>"},
    {"style_on_the_item_of_one_block", "<ol>", "<li style=\"list-style-type:lower-roman\">", "<p>first</p>"},
    {"style_on_the_item_of_two_blocks", "<ol>", "<li style=\"list-style-type:upper-alpha\">",
     "<p>first</p><p>second</p>"},
    {"bullet_style_on_the_item_of_two_blocks", "<ul>", "<li style=\"list-style-type:square\">",
     "<p>first</p><p>second</p>"},
    {"numbers_item_of_a_block_and_a_list", "<ol>", "<li>", "<p>first</p><ul><li>second</li></ul>"},
    // Blocks parted inside one paragraph, which the toolkit keeps in the
    // item's list, and a list alone in the item.
    {"bullets_item_of_one_paragraph_parted", "<ul>", "<li>", "<p>first\u2029second</p>"},
    {"numbers_item_of_one_paragraph_parted", "<ol>", "<li>", "<p>first\u2029second</p>"},
    {"bullets_item_of_a_list", "<ul>", "<li>", "<ul><li>first</li><li>second</li></ul>"},
    {"top_margin_of_the_item_of_words", "<ul>", "<li style=\"margin-top:20px\">", "first"},
    {"top_margin_of_the_item_of_two_blocks", "<ol>", "<li style=\"margin-top:20px\">", "<p>first</p><p>second</p>"},
    {"margins_of_the_item_and_its_blocks", "<ul>", "<li style=\"margin-top:16px; margin-bottom:6px\">",
     "<p style=\"margin-top:3px; margin-bottom:9px\">first</p><p style=\"margin-bottom:4px\">second</p>"},
};

// The words of the body about the cut, in order.
constexpr const char* ItemCutWords[] = {"lead", "first", "second", "next", "after"};

QString ItemCutBody(const ItemCutCase& each, int paragraphs)
{
    const QString list = QString::fromLatin1(each.list);
    const QString end = list.startsWith(QLatin1String("<ol")) ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
    return UnitsOf("<p>para%1</p>", paragraphs) + list + QStringLiteral("<li>lead</li>")
           + QString::fromLatin1(each.item) + QString::fromUtf8(each.blocks) + QStringLiteral("</li><li>next</li>")
           + end + QStringLiteral("<p>after</p>");
}

// Where a step's cut of `page`, a Reading form, falls between the words
// "lead" and "after": the last word before it and the markup written between
// that word and the cut; none where it falls elsewhere.
std::optional<std::string> WhereItemCutFalls(const richtextintake::BoundedPage& page)
{
    for (const auto& [piece, offset] : page.blockCuts) {
        const QString& written = page.pieces.at(piece);
        std::optional<std::pair<const char*, qsizetype>> before;
        bool pastLead = false;
        for (const char* word : ItemCutWords) {
            const QRegularExpressionMatch at =
                QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(word))).match(written);
            if (at.hasMatch() && at.capturedStart() < offset) {
                before = std::pair(word, at.capturedEnd());
                pastLead = true;
            }
        }
        if (!pastLead || std::string(before->first) == "after") {
            continue;
        }
        return std::string("after ") + before->first + " at "
               + written.mid(before->second, offset - before->second).toStdString();
    }
    return std::nullopt;
}

// The lines of a signature that tell of its blocks, not of their runs; a
// top or bottom margin set to none is drawn as one not set (the items of a
// list inside an item that a step cut may hold one).
QStringList BlocksOf(QStringList signature)
{
    signature.removeIf([](const QString& line) { return line.startsWith(QLatin1String("  ")); });
    static const QRegularExpression noMargin(QStringLiteral(" margin-(top|bottom) 0(?= |$)"));
    for (QString& line : signature) {
        line.remove(noMargin);
    }
    return signature;
}

class LeavingItemCutTest : public ::testing::TestWithParam<ItemCutCase>
{};

TEST_P(LeavingItemCutTest, APartAcrossACutInAnItemLeavesAsTheStoredBody)
{
    const ItemCutCase& each = GetParam();
    // Paragraphs first: the step's cut (after MaximumStepBlocks blocks)
    // falls in turn before, inside and after the item. Of each cut, the
    // body of the fewest paragraphs.
    struct Body
    {
        std::string cut;
        QString html;
        richtextintake::BoundedPage page;
    };
    std::vector<Body> bodies;
    const auto cutAbout = [&each](int paragraphs) -> std::optional<Body> {
        QString html = ItemCutBody(each, paragraphs);
        richtextintake::BoundedPage page = BoundedBody(html);
        if (std::optional<std::string> cut = WhereItemCutFalls(page)) {
            return Body{std::move(*cut), std::move(html), std::move(page)};
        }
        return std::nullopt;
    };
    for (auto& [paragraphs, body] : leavingcompare::BodiesCutAbout(494, 502, cutAbout)) {
        const std::string& cut = body.cut;
        if (std::none_of(bodies.begin(), bodies.end(), [&cut](const Body& one) { return one.cut == cut; })) {
            bodies.push_back(std::move(body));
        }
    }
    const bool twoBlocks = QString::fromUtf8(each.blocks).contains(QLatin1String("second"));
    const auto cutAfter = [&bodies](const char* word) {
        return std::any_of(bodies.begin(), bodies.end(),
                           [word](const Body& one) { return one.cut.rfind(std::string("after ") + word, 0) == 0; });
    };
    EXPECT_TRUE(cutAfter("lead")) << "no cut falls before the item";
    EXPECT_TRUE(cutAfter("first")) << "no cut falls after the item's first words";
    EXPECT_TRUE(!twoBlocks || cutAfter("second")) << "no cut falls after the item's second block";
    std::vector<const char*> words;
    std::copy_if(std::begin(ItemCutWords), std::end(ItemCutWords), std::back_inserter(words),
                 [twoBlocks](const char* word) { return twoBlocks || std::string(word) != "second"; });
    for (const auto& [cut, html, bounded] : bodies) {
        SCOPED_TRACE("cut " + cut);
        ShownAndStored body(html, bounded);
        auto& [folder, stored, shown, page] = body;
        ASSERT_TRUE(folder.isValid());

        // All of it, by every road.
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);

        // Every part from inside one word to inside a word after it.
        for (auto from = words.begin(); from != words.end(); ++from) {
            for (auto to = std::next(from); to != words.end(); ++to) {
                SCOPED_TRACE(std::string("part from ") + *from + " to " + *to);
                const std::optional<std::pair<int, int>> storedWords = WordsPart(stored, *from, *to);
                const std::optional<std::pair<int, int>> shownWords = WordsPart(*page, *from, *to);
                ASSERT_TRUE(storedWords && shownWords);
                QTextCursor storedPart(&stored);
                storedPart.setPosition(storedWords->first);
                storedPart.setPosition(storedWords->second, QTextCursor::KeepAnchor);
                const QTextDocumentFragment storedFragment(storedPart);
                const QStringList storedPartFormats = SignatureOfHtml(FragmentHtml(storedFragment));
                QTextCursor shownPart(page);
                shownPart.setPosition(shownWords->first);
                shownPart.setPosition(shownWords->second, QTextCursor::KeepAnchor);
                shownbody::ExpectPartLeavesAsStored(shownPart, storedPart);
                // The blocks of the document a print of the part writes (a
                // run it holds may be parted where a mark was: drawn alike).
                TextDocument storedPrinted(nullptr, TextDocument::Use::ParsedOnly);
                QTextCursor(&storedPrinted).insertFragment(storedFragment);
                const QStringList expectedPrinted = BlocksOf(leavingcompare::Signature(storedPrinted));
                const std::unique_ptr<QTextDocument> printed = LeavingText(shownPart).document("pdf");
                const QStringList printedFormats = BlocksOf(leavingcompare::Signature(*printed));
                EXPECT_TRUE(printedFormats == expectedPrinted)
                    << "print: " << FirstDifference(expectedPrinted, printedFormats);
                for (const Way way : {Way::Copy, Way::Drag, Way::MouseSelection}) {
                    SCOPED_TRACE(way == Way::Copy ? "copy" : way == Way::Drag ? "drag" : "mouse selection");
                    const Left left = shown.leaving(way, folder, shownWords);
                    EXPECT_TRUE(left.text == storedFragment.toPlainText())
                        << TextDifference(storedFragment.toPlainText(), left.text);
                    const QStringList leftFormats = SignatureOfHtml(left.html);
                    EXPECT_TRUE(leftFormats == storedPartFormats) << FirstDifference(storedPartFormats, leftFormats);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryListItemAndPart,
                         LeavingItemCutTest,
                         ::testing::ValuesIn(ItemCutCases),
                         [](const ::testing::TestParamInfo<ItemCutCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
