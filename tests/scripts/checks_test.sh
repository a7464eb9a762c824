#!/usr/bin/env bash
# Each check of the tree against a table of planted lines: a line that breaks
# the rule the check keeps must fail it, a clean line of the same kind must
# pass. Each case plants its one file in a scratch tree and runs the check
# there.
#
#   tests/scripts/checks_test.sh <source-dir>
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# case <check> <fail|pass> <file> <content>
case_of() {
    local check=$1 expected=$2 file=$3 content=$4 tree outcome
    tree=$(mktemp -d "$scratch/tree.XXXX")
    mkdir -p "$tree/library" "$tree/product" "$tree/tests" "$tree/benchmarks" "$tree/fuzz" "$tree/$(dirname "$file")"
    cp "$root/.clang-format" "$tree/"
    printf '%s\n' "$content" >"$tree/$file"
    if bash "$root/scripts/$check.sh" "$tree" >/dev/null 2>&1; then outcome=pass; else outcome=fail; fi
    if [[ $outcome != "$expected" ]]; then
        echo "FAILED: $check should $expected on $file:" >&2
        printf '    %s\n' "$content" >&2
        failures=$((failures + 1))
    fi
}

# The map of rooms: sibling windows, rooms beside or above, and paths that
# hide where they lead.
layering=(
    "fail product/client/view/messages/reader/a.cpp #include \"product/client/view/messages/browser/messagebrowserview.h\""
    "fail product/client/view/messages/editor/a.cpp #include \"product/client/view/messages/browser/messagebrowserview.h\""
    "fail product/client/view/documents/editor/a.cpp #include \"product/client/view/documents/browser/documentbrowserview.h\""
    "fail product/client/view/groups/a.cpp #include \"product/client/view/messages/editor/messageeditorview.h\""
    "fail product/client/view/account/a.cpp #include \"product/client/view/documents/browser/documentbrowserview.h\""
    "fail library/gui/groups/a.cpp #include \"library/gui/pickers/selectuserswidget.h\""
    "fail library/gui/pickers/a.cpp #include \"library/gui/keys/keyopeners.h\""
    "fail library/gui/framework/a.cpp #include \"library/gui/log/logevent.h\""
    "fail library/gui/log/a.cpp #include \"library/gui/framework/servercall.h\""
    "fail library/core/a.cpp #include \"library/network/messagedispatcher.h\""
    "fail product/client/component/a.cpp #include \"product/client/view/console/consoleview.h\""
    "fail product/client/view/groups/a.cpp #include \"../../messages/editor/messageeditorview.h\""
    "fail product/client/view/groups/a.cpp #include \"usergroupbrowserview.h\""
    "fail tests/view/a.cpp #include \"./messageboxes.h\""
    "fail library/gui/richtext/a.cpp #include <product/client/view/shared/closequestion.h>"
    "pass product/client/view/messages/reader/a.cpp #include \"product/client/view/messages/messageviewer.h\""
    "pass product/client/view/groups/a.cpp #include \"product/client/view/groups/usergroupbrowserview.h\""
    "pass product/client/view/messages/editor/a.cpp #include \"library/gui/pickers/selectuserswidget.h\""
    "pass library/gui/keys/a.cpp #include \"library/gui/dialogs/passcodedialog.h\""
    "pass library/core/a.cpp #include \"user3.pb.h\""
    "pass tests/view/a.cpp #include \"product/client/view/messages/browser/messagebrowserview.h\""
    "pass tests/gui/a.cpp #include \"a_test.moc\""
)

# Item types and roles declared anywhere but the one header.
item_roles=(
    "fail product/a.cpp item->setData(0, Qt::UserRole + 1, value);"
    "fail product/a.cpp item->setData(0, Qt::ItemDataRole::UserRole + 1, value);"
    "fail product/a.cpp constexpr int MemberRole { 320 };"
    "fail product/a.cpp constexpr int MemberRole = 320;"
    "fail product/a.cpp constexpr int MemberRole(320);"
    "fail product/a.cpp item->setData(0, 256 + 64, value);"
    "fail product/a.cpp const QVariant v = item->data(0, 0x140);"
    "fail product/a.cpp auto* item = new QTreeWidgetItem(1001);"
    "fail product/a.cpp auto* item = new QListWidgetItem(text, list, 2001);"
    "fail product/a.cpp if (item->type() == 2005) {"
    "fail library/a.h enum class MemberRoles { Id = 300 };"
    "fail library/a.h constexpr int Kind = QTreeWidgetItem::UserType + 3;"
    "pass product/a.cpp item->setData(0, recorditems::GroupMemberIdRole, value);"
    "pass product/a.cpp const auto user = item->data(recorditems::UserRole).value<zarv::data::User>();"
    "pass product/a.cpp auto* item = new QTreeWidgetItem(recorditems::UserGroupItem);"
    "pass product/a.cpp auto* item = new QTreeWidgetItem(0);"
    "pass product/a.cpp if (item->type() == recorditems::FolderItem) {"
    "pass product/a.cpp // Qt::UserRole + 1 is declared in recorditems.h"
)

# Dialogs whose labels would show markup, outside their doors.
message_boxes=(
    "fail product/a.cpp QMessageBox::warning(this, title, text);"
    "fail product/a.cpp const QString name = QInputDialog::getText(this, title, label);"
    "fail library/gui/dialogs/a.cpp QInputDialog dialog(this);"
    "fail product/a.cpp QErrorMessage error(this);"
    "pass product/a.cpp MessageBox::warning(this, title, text);"
    "pass product/a.cpp const QString name = InputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);"
    "pass library/gui/framework/messagebox.cpp QMessageBox box;"
    "pass library/gui/framework/inputdialog.cpp QInputDialog::setLabelText(text);"
)

# Document bodies decoded anywhere but in DecodeDocumentBody.
document_bodies=(
    "fail product/client/view/a.cpp dialog.show(QString::fromStdString(revision->document_body()));"
    "fail product/client/view/a.cpp const QString html = QString::fromUtf8(document.document_body().c_str());"
    "fail product/client/view/a.cpp const std::string& body = document.document_body();"
    "fail library/gui/a.cpp QByteArray bytes(reply.document(0).document_body().data(), 4);"
    "fail product/client/view/a.cpp show(DecodeDocumentBody(Cut(document.document_body())));"
    "fail product/client/view/a.cpp copy.set_document_body(Trimmed(source.document_body()));"
    "fail product/client/view/a.cpp if (a.document_body() == b.document_body()) { show(QString::fromStdString(a.document_body())); }"
    "pass product/client/view/a.cpp show(BoundedBody(DecodeDocumentBody(revision.document(0).document_body())).parts());"
    "pass product/client/view/a.cpp if (source.document_body().size() > Maximum) {"
    "pass product/client/view/a.cpp document.set_document_body(source.document_body());"
    "pass product/client/view/a.cpp if (stored.document_body() != loaded->document_body()) {"
    "pass product/client/view/documents/documentbody.cpp const QByteArray bytes(document.document_body().data(), 4);"
    "pass product/client/view/a.cpp // QString::fromStdString(document.document_body()) would cut nothing."
    "pass product/testserver/a.cpp return Value{document.document_body()};"
)

nl=$'\n'
# Formatting: the order of the includes and the spaces in a line.
format=(
    "fail product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include \"library/common/codes.h\"$nl${nl}#include <string>$nl#include <QString>"
    "fail product/client/view/a.cpp #include \"library/common/codes.h\"$nl#include \"product/client/view/a.h\""
    "fail product/client/view/a.cpp int  f();"
    "pass product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include \"library/common/codes.h\"$nl${nl}#include \"user3.pb.h\"$nl${nl}#include <QString>$nl${nl}#include <ace/Log_Msg.h>$nl#include <sys/socket.h>$nl${nl}#include <string>$nl#include <vector>"
)
# The include groups: a group out of place, or two groups run together, fail
# once .clang-format regroups the includes (IncludeBlocks: Regroup); the style
# keeps the blocks as written until then.
include_groups=(
    "fail product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include \"library/common/codes.h\"$nl#include <QString>"
    "fail product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include <QString>$nl${nl}#include \"library/common/codes.h\""
    "fail product/client/view/a.cpp #include \"library/common/codes.h\"$nl#include \"user3.pb.h\""
    "fail product/client/view/a.cpp #include <gtest/gtest.h>$nl#include <vector>"
)

run_table() {
    local check=$1 entry expected file content
    shift
    for entry in "$@"; do
        expected=${entry%% *}
        entry=${entry#* }
        file=${entry%% *}
        content=${entry#* }
        case_of "$check" "$expected" "$file" "$content"
    done
}
run_table check-layering "${layering[@]}"
run_table check-item-roles "${item_roles[@]}"
run_table check-message-boxes "${message_boxes[@]}"
run_table check-document-bodies "${document_bodies[@]}"
run_table check-format "${format[@]}"
if grep -qE '^IncludeBlocks:[[:space:]]*Regroup' "$root/.clang-format"; then
    run_table check-format "${include_groups[@]}"
fi

# Names local to a file, in two sources of one target: <fail|pass> <first> | <second>.
local_names=(
    "fail namespace { const char* Texts = \"a\"; } | namespace { const char* Texts = \"b\"; }"
    "fail namespace { QString Tr(const char* id) { return id; } } | static QString Tr(const char* id) { return id; }"
    "fail namespace { struct Case { int a; }; } | namespace { class Case; class Case { }; }"
    "fail namespace { const Row Rows[] = { {1}, {2} }; } | namespace { using Rows = std::vector<Row>; }"
    "fail namespace { using browser::Tr; } | namespace { using editor::Tr; }"
    "fail using browser::Tr; | namespace { QString Tr(const char* id) { return id; } }"
    "pass namespace { using browser::Tr; } | namespace { using browser::Tr; }"
    "pass void f() { using browser::Tr; } | void g() { using editor::Tr; }"
    "pass namespace { const char* Texts = \"a\"; } | namespace { const char* BrowserTexts = \"b\"; }"
    "pass namespace a { const char* Texts = \"a\"; } | namespace b { const char* Texts = \"b\"; }"
    "pass namespace { TEST(Suite, Case) { int Texts = 1; } } | namespace { TEST(Other, Case) { int Texts = 2; } }"
    "pass namespace { void f() { static int Count = 0; } } | namespace { void g() { static int Count = 0; } }"
    "pass namespace { class Writer { void text(); }; void Writer::text() { } } | namespace { int text = 0; }"
    "pass namespace { int Skip(const QString& s) { if (s.startsWith(\"/*\")) { return s.indexOf(\"*/\"); } int text = 0; return text; } } | namespace { int text = 0; }"
)
for entry in "${local_names[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    tree=$(mktemp -d "$scratch/names.XXXX")
    mkdir -p "$tree/build/target-sources"
    printf '%s\n' "${entry% | *}" >"$tree/first.cpp"
    printf '%s\n' "${entry#* | }" >"$tree/second.cpp"
    printf '%s\nfirst.cpp\nsecond.cpp\n' "$tree" >"$tree/build/target-sources/target.txt"
    if python3 "$root/scripts/check-local-names.py" "$tree/build" >/dev/null 2>&1; then outcome=pass; else outcome=fail; fi
    if [[ $outcome != "$expected" ]]; then
        echo "FAILED: check-local-names should $expected on: $entry" >&2
        failures=$((failures + 1))
    fi
done

if ((failures > 0)); then
    echo "$failures planted case(s) not judged as they should be" >&2
    exit 1
fi
echo "every planted case judged as it should be"
