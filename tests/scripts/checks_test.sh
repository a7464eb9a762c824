#!/usr/bin/env bash
# Each check of the tree against a table of planted lines: a line that breaks
# the rule the check keeps must fail it, a clean line of the same kind must
# pass. Each case plants its one file in a scratch tree of its own and the
# check is run there: a bash check's cases a few at a time, while a Python
# check judges all the trees of its table in one process
# (tests/scripts/run_planted.py), as an interpreter's start for each case cost
# more than the judging.
#
#   tests/scripts/checks_test.sh <source-dir> [<check>]
#
# With a check named (check-layering), only its tables run: each check's
# tables are a CTest test of their own, whose names tests/CMakeLists.txt reads
# from the `run_table` and `wanted` lines below. With PLANTED_APART=1 in the
# environment, a Python check judges each tree in a process of its own, as
# on the real tree: the verdicts must be the same both ways.
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
only=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The planted sources of a libclang check begin with a few sets of system
# headers: each set is precompiled once for the run (scripts/clangsource.py),
# not parsed again for every case.
export CLANGSOURCE_PREAMBLES=$scratch/preambles

ran=0
# Whether the tables of the check named run. A table built by command
# substitutions is built only when it runs: each costs a process.
wanted() {
    if [[ -z $only || $only == "$1" ]]; then
        ran=1
        return 0
    fi
    return 1
}

trees=0
# new_tree <kind>: names a scratch folder of its own for the next case, in
# `tree`; the case's mkdir makes it.
new_tree() {
    trees=$((trees + 1))
    tree=$scratch/$1.$trees
}

failures=0
# case_of <tree> <check> <fail|pass> <file> <content>: prints why the case
# was not judged as it should be, if it was not.
case_of() {
    local tree=$1 check=$2 expected=$3 file=$4 content=$5 outcome
    mkdir -p "$tree/library" "$tree/product" "$tree/tests" "$tree/benchmarks" "$tree/fuzz" "$tree/${file%/*}"
    cp "$root/.clang-format" "$tree/"
    printf '%s\n' "$content" >"$tree/$file"
    if bash "$root/scripts/$check.sh" "$tree" >/dev/null 2>&1; then outcome=pass; else outcome=fail; fi
    if [[ $outcome != "$expected" ]]; then
        echo "FAILED: $check should $expected on $file:"
        printf '    %s\n' "$content"
    fi
}

# The trees planted for a Python check, judged together by judge_planted.
planted_trees=()
planted_wanted=()
planted_shown=()
# plant <fail|pass> <the check's argument> <what the case is shown as>
plant() {
    planted_wanted+=("$1")
    planted_trees+=("$2")
    planted_shown+=("$3")
}
# judge_planted <check>: the check judges every tree planted since the last
# call, in one process, which prints one verdict a line.
judge_planted() {
    local check=$1 index verdicts
    mapfile -t verdicts < <(python3 "$root/tests/scripts/run_planted.py" ${PLANTED_APART:+--each} \
        "$root/scripts/$check.py" "${planted_trees[@]}")
    for index in "${!planted_trees[@]}"; do
        if [[ ${verdicts[index]:-no verdict} != "${planted_wanted[index]}" ]]; then
            echo "FAILED: $check should ${planted_wanted[index]} on:" >&2
            printf '    %s\n' "${planted_shown[index]}" >&2
            failures=$((failures + 1))
        fi
    done
    planted_trees=()
    planted_wanted=()
    planted_shown=()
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
    "fail library/core/lib/a.cpp #include \"library/network/messagedispatcher.h\""
    "fail product/client/component/a.cpp #include \"product/client/view/console/consoleview.h\""
    "fail product/client/view/groups/a.cpp #include \"../../messages/editor/messageeditorview.h\""
    "fail product/client/view/groups/a.cpp #include \"usergroupbrowserview.h\""
    "fail tests/view/a.cpp #include \"./messageboxes.h\""
    "fail library/gui/richtext/a.cpp #include <product/client/view/shared/closequestion.h>"
    "fail library/gui/newfolder/a.cpp #include \"library/common/codes.h\""
    "fail product/client/view/newroom/a.cpp #include \"product/client/view/messages/browser/messagebrowserview.h\""
    "fail library/core/lib/sub/a.cpp #include \"library/common/codes.h\""
    "fail product/client/view/groups/a.cpp #include \"product/client/view/messages/./browser/messagebrowserview.h\""
    "fail library/gui/richtext/a.cpp #include \"library//gui/keys/keyopeners.h\""
    "fail product/client/view/groups/a.cpp #include \"product//client/view/groups/usergroupbrowserview.h\""
    "fail product/client/view/groups/a.cpp #include \"product/client/view/groups/./usergroupbrowserview.h\""
    "pass product/client/view/messages/reader/a.cpp #include \"product/client/view/messages/messageviewer.h\""
    "pass product/client/view/groups/a.cpp #include \"product/client/view/groups/usergroupbrowserview.h\""
    "pass product/client/view/messages/editor/a.cpp #include \"library/gui/pickers/selectuserswidget.h\""
    "pass library/gui/keys/a.cpp #include \"library/gui/dialogs/passcodedialog.h\""
    "pass library/core/lib/a.cpp #include \"user3.pb.h\""
    "pass tests/view/a.cpp #include \"product/client/view/messages/browser/messagebrowserview.h\""
    "pass tests/gui/a.cpp #include \"a_test.moc\""
)

nl=$'\n'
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
    "fail product/a.cpp switch (item->type()) {$nl    case 1001:$nl        break;$nl    }"
    "fail product/a.cpp switch (item ? item->type() : 0) {$nl    case 0:$nl        break;$nl    case 2005:"
    "fail product/a.cpp item->setData(0, 320u, value);"
    "fail product/a.cpp item->setData(0, 1'001, value);"
    "fail product/a.cpp auto* item = new QTreeWidgetItem(1'001);"
    "fail product/a.cpp item->setData(0,$nl              320,$nl              value);"
    "fail product/a.cpp auto* item = new QTreeWidgetItem(parent,$nl                                     1001);"
    "fail product/a.cpp if (2005 == item->type()) {"
    "fail product/a.cpp if (2005 != type()) {"
    "pass product/a.cpp switch (code) {$nl    case 1001:$nl        break;$nl    }"
    "pass product/a.cpp switch (item->type()) {$nl    case recorditems::FolderItem:$nl        break;$nl    }"
    "pass product/a.cpp if (count > 1000) {$nl    f(item->type());$nl}"
    "pass product/a.cpp item->setData(0,$nl              recorditems::UserRole, // 320$nl              value);"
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

# Roads out of a program that could take the toolkit down under a page's
# proof that still runs.
program_ends=(
    "fail benchmarks/a.cpp QApplication application(argc, argv);${nl}return RunBenchmarks(argc, argv);"
    "fail tests/support/a.cpp m_application = std::make_unique<QApplication>(argc, argv);"
    "fail fuzz/a.cpp Application = new QApplication(*argc, *argv);"
    "fail product/client/a.cpp QGuiApplication app{argc, argv};"
    "fail product/client/a.cpp std::exit(1);"
    "fail library/gui/a.cpp if (failed) { exit(2); }"
    "fail product/client/a.cpp QApplication application(argc, argv);${nl}// PageProof::EndWorkersOrLeave(result, 2000);"
    "pass benchmarks/a.cpp QApplication application(argc, argv);${nl}return RunApplicationBenchmarks(argc, argv);"
    "pass product/client/a.cpp std::exit(1); PageProof::EndWorkersOrLeave(1, 2000);"
    "pass product/client/a.cpp QCoreApplication::exit(0); m_loop.exit(1); _exit(3); std::_Exit(4); __real_exit(5);"
    "pass product/client/a.cpp QApplication* application = qApp; QApplication::beep();"
    "pass benchmarks/barewindow.cpp QApplication application(argc, argv);"
    "fail product/client/a.cpp if (failed) { ::exit(2); }"
    "fail product/client/a.cpp if (failed) { std :: exit (2); }"
    "fail product/client/a.cpp return failed ? (exit(2), 1) : 0;"
    "fail product/client/a.cpp QApplication application(argc, argv);${nl}/* PageProof::EndWorkersOrLeave(result, 2000); */"
    "fail product/client/a.cpp QApplication application(argc, argv);${nl}/* a gate${nl}   PageProof::EndWorkersOrLeave(result, 2000); */"
    "fail product/client/a.cpp log(\"PageProof::EndWorkersOrLeave\"); ::exit(1);"
    "fail tests/support/a.cpp auto application = std::make_unique<QApplication>(argc, argv); // RunApplicationBenchmarks"
    "pass product/client/a.cpp ::exit(1); /* ends its proofs first */ PageProof::EndWorkersOrLeave(1, 2000);"
    "pass product/client/a.cpp QCoreApplication :: exit(0); m_loop . exit(1); loop->exit(2); QApplication::exit(3);"
    "pass product/client/a.cpp // ::exit(2) would take the toolkit down${nl}const char* why = \"exit(2)\";"
)
wanted check-program-ends && for entry in "${program_ends[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    file=${entry%% *}
    new_tree ends
    mkdir -p "$tree/library" "$tree/product" "$tree/tests" "$tree/benchmarks" "$tree/fuzz" "$tree/${file%/*}"
    printf '%s\n' "${entry#* }" >"$tree/$file"
    plant "$expected" "$tree" "$entry"
done
wanted check-program-ends && judge_planted check-program-ends

# Update requests built outside the one writer of their record's kind.
update_writers=(
    "fail product/client/view/messages/browser/a.cpp zarv::data::UpdateMessageRequest request;"
    "fail product/client/view/messages/editor/a.cpp     UpdateMessageRequest request = {};"
    "fail product/client/view/messages/browser/a.cpp zarv::data::UpdateMessageUserRequest row{};"
    "fail product/client/view/keys/a.cpp typename Side::UpdateRequest request;"
    "fail product/client/view/keys/a.cpp send(zarv::data::UpdateFolderKeyRequest());"
    "fail library/gui/keys/a.cpp zarv::data::UpdateDocumentKeyRequest update;"
    "fail product/client/view/documents/browser/a.cpp zarv::data::UpdateDocumentRequest request;"
    "fail product/client/view/a.cpp zarv::data::UpdateUserGroupUserRequest request;"
    "pass product/client/view/messages/messagechanges.cpp zarv::data::UpdateMessageRequest request;"
    "pass library/gui/keys/keywrites.cpp zarv::data::UpdateDocumentKeyRequest request;"
    "pass product/client/view/messages/browser/a.cpp void messageUpdated(const zarv::data::UpdateMessageRequest& request);"
    "pass product/client/view/messages/browser/a.cpp const zarv::data::UpdateMessageRequest request = MessageMoveRequest(message, folder);"
    "pass product/client/view/keys/a.cpp static Key& keyIn(UpdateRequest& request);"
    "pass product/client/view/a.cpp zarv::data::UpdateDocumentRequest DocumentNameWrite(int documentId);"
    "pass product/client/component/a.cpp zarv::data::UpdateMessageRequest stamped; stamped.ParseFromString(request);"
    "pass product/client/view/a.cpp // zarv::data::UpdateMessageRequest request;"
)

# Rich text parsed at once, outside the steps that fill a body.
# The other calls that the tables list in pagesteps.cpp.
page_steps_calls="m_edit->setHtml(html);${nl}m_target->setHtml(html);${nl}"
page_steps_rich="if (!scriptsKnown(step, m_finishing)) { return false; }${nl}tail.insertHtml(html);${nl}"
page_steps_plain="m_page.setPlainText(std::exchange(m_wholePlainText, QString()));${nl}"
page_steps_shown="tail.insertText(m_plain->shownStep(m_plainStepsShown++));"
page_steps_calls+="${page_steps_rich}${page_steps_plain}"
body_steps=(
    "fail product/client/view/messages/editor/a.cpp document->setHtml(richtextintake::BoundedHtml(body));"
    "fail product/client/view/messages/a.cpp const QString page = richtextintake::BoundedHtml(body);"
    "fail library/gui/richtext/a.cpp cursor.insertHtml(html);"
    "fail library/gui/richtext/a.cpp const auto piece = QTextDocumentFragment::fromHtml(source->html(), document());"
    "fail product/client/view/documents/a.cpp m_editor->setDocument(parsed);"
    "fail product/client/view/documents/a.cpp m_text.setMarkdown(body);"
    "fail product/client/view/messages/messageviewer.cpp document.setHtml(richtextintake::BoundedBody(body).html());"
    "pass product/client/view/documents/editor/documenteditorview.cpp m_textEditor->setDocument(m_textDocument);"
    "fail library/gui/richtext/pagesteps.cpp m_target->setHtml(html);"
    "pass product/client/view/messages/messagereadermixin.cpp chainReader()->setDocument(new TextDocument(chainReader()));"
    "pass product/client/view/a.cpp PageSteps::Of(document).show(richtextintake::BoundedBody(body).stepParts());"
    "fail product/client/view/a.cpp PageSteps::Of(document).show(richtextintake::BoundedBody(body).parts());"
    "fail library/gui/richtext/a.cpp return richtextintake::BoundedBody(source->html()).parts();"
    "pass product/client/view/a.cpp // edit->setHtml(body) would hold the window"
    "fail library/gui/richtext/abstracttexteditor.cpp AbstractTextReader::insertFromMimeData(&plain);"
    "fail product/client/view/messages/a.cpp m_reader->setPlainText(QString::fromStdString(message.message_body()));"
    "fail product/client/view/console/abstractconsoleview.cpp cursor.insertText(line);"
    "fail library/gui/richtext/a.cpp cursor.insertFragment(QTextDocumentFragment::fromPlainText(source->text()));"
    "pass library/gui/richtext/pastesteps.cpp if (!ShapedScripts::Knows(step)) { return; }${nl}m_at.insertText(text); f = QTextDocumentFragment::fromHtml(step);"
    "fail library/gui/richtext/pastesteps.cpp m_at.insertText(text); f = QTextDocumentFragment::fromHtml(step);"
    "fail library/gui/richtext/pastesteps.cpp m_at.insertText(text);${nl}if (!ShapedScripts::Knows(step)) { return; }${nl}f = QTextDocumentFragment::fromHtml(step);"
    "pass library/gui/richtext/pagesteps.cpp ${page_steps_calls}tail.insertText(m_plain->shownStep(m_plainStepsShown++));"
    "fail library/gui/richtext/pagesteps.cpp ${page_steps_calls}tail.insertText(m_plain->step(m_plainStepsShown++));"
    "fail library/gui/richtext/pagesteps.cpp m_edit->setHtml(html);${nl}m_target->setHtml(html);${nl}tail.insertHtml(html);${nl}${page_steps_plain}${page_steps_shown}"
    "pass library/gui/richtext/pastesteps.cpp if (!scriptsKnown(step, awaitScripts)) { return false; }${nl}m_at.insertText(text); f = QTextDocumentFragment::fromHtml(step);"
    "pass library/gui/richtext/abstracttextreader.cpp plainText.setPlainText(plain->text());${nl}end.insertText(plainSteps.shownStep(step));"
    "fail library/gui/richtext/abstracttextreader.cpp plainText.setPlainText(plain->text());${nl}end.insertText(plainSteps.step(step));"
    "fail library/gui/richtext/pastesteps.cpp m_at.insertText(m_page.plainText());"
)

# A text that leaves (clipboard, primary selection, drag, printer, preview,
# a file of any kind) or comes into a record (a paste, a drop into a text
# widget) outside the text widgets' outlets, which ask the use gate; and a
# dialog whose choice is used without the gate's use named after it ran.
# The Qt headers of the cases that libclang reads, one set for all: it is
# precompiled once.
gate_qt="#include <QImage>${nl}#include <QSettings>${nl}#include <QString>${nl}#include <QWidget>${nl}#include <functional>${nl}"
use_gate=(
    "fail product/client/view/messages/reader/a.cpp QGuiApplication::clipboard()->setText(body);"
    "fail product/client/view/documents/editor/a.cpp QApplication::clipboard()->setMimeData(data, QClipboard::Selection);"
    "fail product/client/view/messages/editor/a.cpp auto* data = new QMimeData;"
    "fail product/client/view/messages/editor/a.cpp auto data = std::make_unique<QMimeData>();"
    "fail library/gui/richtext/a.cpp auto* drag = new QDrag(this);"
    "fail library/gui/richtext/textoutputs.cpp QPrinter printer(QPrinter::HighResolution);"
    "fail product/client/view/documents/editor/a.cpp QPrintDialog dialog(&printer, this);"
    "fail product/client/view/documents/editor/a.cpp const auto preview = std::make_unique<QPrintPreviewDialog>(&printer);"
    "fail product/client/view/messages/reader/a.cpp QTextDocumentWriter writer(fileName);"
    "fail product/client/view/messages/reader/a.cpp QSaveFile file(fileName);"
    "fail product/client/view/messages/reader/a.cpp file.open(QIODevice::WriteOnly);"
    "fail library/gui/framework/a.cpp QMimeData data;"
    "fail library/gui/framework/usegate.cpp QGuiApplication::clipboard()->setMimeData(data);"
    "fail library/gui/richtext/abstracttextreader.cpp QPrinter printer(QPrinter::HighResolution);"
    "pass library/gui/richtext/abstracttextreader.cpp AbstractTextReader::Printed AbstractTextReader::printOn(QPrinter* printer)${nl}{${nl}    QPrinter copy(QPrinter::HighResolution);${nl}}"
    "pass product/client/view/messages/reader/a.cpp m_outputs.print();"
    "pass product/client/view/messages/reader/a.cpp void dropEvent(QDropEvent* event) override;"
    "pass product/client/view/messages/reader/a.cpp bool accepted(const QMimeData& data) const;"
    "pass product/client/view/messages/reader/a.cpp // QClipboard is reached through the gate"
    "pass product/client/view/messages/reader/a.cpp void dragEnterEvent(QDragEnterEvent* event) override;"
    "pass product/client/view/messages/reader/a.cpp QFile file(name); file.open(QIODevice::ReadOnly);"
    "fail product/client/view/documents/browser/a.cpp FolderKeyDocumentSearchDialog dialog(folderKey, &m_window);"
    "fail product/client/view/messages/reader/a.cpp DocumentKeyOpener(reply->document_key(0)).open(this);"
    "fail product/client/view/messages/reader/a.cpp // Use::OpenAttachment${nl}DocumentKeyOpener(key).open(this);"
    "fail product/client/view/messages/reader/a.cpp if (!useGate().admits(Use::Copy)) return;${nl}DocumentKeyOpener(key).open(this);"
    "pass product/client/view/messages/reader/a.cpp if (!useGate().admits(Use::OpenAttachment)) return;${nl}DocumentKeyOpener(key).open(this);"
    "pass product/client/view/documents/browser/a.cpp if (!m_useGate->admits(Use::Search)) return;${nl}FolderKeyDocumentSearchDialog dialog(key, &m_window);"
    "pass product/client/view/keys/keylistviews.cpp void DocumentKeysView::openDocument(const Key& documentKey)${nl}{${nl}    DocumentKeyOpener(documentKey).open(this);${nl}}"
    "fail product/client/view/keys/keylistviews.cpp void DocumentKeysView::openFromMessage(const Key& documentKey)${nl}{${nl}    DocumentKeyOpener(documentKey).open(this);${nl}}"
    "pass product/client/view/messages/reader/a.cpp // DocumentKeyOpener(key) opens it"
    "fail product/client/view/messages/reader/a.cpp QPdfWriter writer(fileName);"
    "fail product/client/view/messages/reader/a.cpp QImageWriter writer(fileName);"
    "fail product/client/view/messages/reader/a.cpp QTemporaryFile file;"
    "fail product/client/view/documents/editor/a.cpp file.open(QFile::Append);"
    "fail product/client/view/documents/editor/a.cpp file.open(QIODeviceBase::NewOnly);"
    "fail product/client/view/documents/editor/a.cpp std::ofstream out(path);"
    "fail product/client/view/documents/editor/a.cpp std::fstream out(path, std::ios::out);"
    "fail product/client/view/documents/editor/a.cpp FILE* out = std::fopen(path, \"wb\");"
    "fail product/client/view/documents/editor/a.cpp const int fd = ::open(path, O_WRONLY | O_CREAT, 0600);"
    "fail product/client/view/documents/editor/a.cpp QFile::copy(source, target);"
    "fail library/gui/richtext/textoutputs.cpp printer->setOutputFileName(fileName);"
    "fail product/client/view/messages/reader/a.cpp auto* preview = new QPrintPreviewWidget(printer, this);"
    "fail product/client/view/messages/reader/a.cpp connect(preview, SIGNAL(paintRequested(QPrinter*)), this, SLOT(paint(QPrinter*)));"
    "fail product/client/view/documents/editor/a.cpp m_textEditor->paste();"
    "fail library/gui/richtext/texteditor.cpp void TextEditor::insertFromMimeData(const QMimeData* source)"
    "fail library/gui/richtext/a.h bool canInsertFromMimeData(const QMimeData* source) const override;"
    "fail product/client/view/documents/editor/a.cpp class BodyEdit : public QTextEdit${nl}{${nl}    void dropEvent(QDropEvent* event) override;${nl}};"
    "fail product/client/view/documents/editor/a.cpp if (event->type() == QEvent::Drop && watched == m_textEditor) {${nl}    static_cast<AbstractTextEditor*>(watched)->insertPlainText(text);"
    "pass product/client/view/documents/browser/a.cpp void dropEvent(QDropEvent* event) override;"
    "pass product/client/view/documents/editor/a.cpp std::ifstream in(path);"
    "pass library/security/a.cpp const File file(std::fopen(fileName.c_str(), \"r\"));"
    "pass product/client/view/documents/editor/a.cpp emit pasteFromClipboard();"
    "pass product/testserver/requestlog.cpp void RequestLog::open(const std::string& path)${nl}{${nl}    m_file = std::fopen(path.c_str(), \"we\");${nl}}"
    "fail product/testserver/requestlog.cpp void RequestLog::append(const std::string& path)${nl}{${nl}    m_file = std::fopen(path.c_str(), \"ae\");${nl}}"
    "pass library/gui/framework/resourcecopy.cpp QString CopyResourceToTempororyFile(const QString& name, QTemporaryFile& file);"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    if (!admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    QFileDialog dialog(this, title, pathName);${nl}    dialog.setAcceptMode(QFileDialog::AcceptSave);${nl}    if (dialog.exec() != QDialog::Accepted) {${nl}        return;${nl}    }${nl}    QTextDocumentWriter writer(dialog.selectedFiles().constFirst());${nl}    writer.write(document());${nl}}"
    "pass library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    if (!admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    QFileDialog dialog(this, title, pathName);${nl}    if (dialog.exec() != QDialog::Accepted || !admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    QTextDocumentWriter writer(dialog.selectedFiles().constFirst());${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToPdfFile(const QString& pathName)${nl}{${nl}    if (!admits(Use::ExportToPdfFile)) {${nl}        return;${nl}    }${nl}    const QString fileName = QFileDialog::getSaveFileName(this, title, pathName);${nl}    writePdf(fileName);${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::print(const QString&)${nl}{${nl}    if (!admits(Use::Print)) {${nl}        return;${nl}    }${nl}    QPrintDialog dialog(&printer, this);${nl}    if (dialog.exec() == QDialog::Accepted) {${nl}        reportPrint(printOn(&printer));${nl}    }${nl}}${nl}${nl}AbstractTextReader::Printed AbstractTextReader::printOn(QPrinter* printer)${nl}{${nl}    QTextEdit::print(printer);${nl}    return Printed::Done;${nl}}"
    "pass library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::print(const QString&)${nl}{${nl}    if (!admits(Use::Print)) {${nl}        return;${nl}    }${nl}    QPrintDialog dialog(&printer, this);${nl}    if (dialog.exec() == QDialog::Accepted) {${nl}        reportPrint(printOn(&printer));${nl}    }${nl}}${nl}${nl}AbstractTextReader::Printed AbstractTextReader::printOn(QPrinter* printer)${nl}{${nl}    if (!admits(Use::Print)) {${nl}        return Printed::Withheld;${nl}    }${nl}    QTextEdit::print(printer);${nl}    return Printed::Done;${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::printPreview(const QString&)${nl}{${nl}    if (!admits(Use::Print)) {${nl}        return;${nl}    }${nl}    const auto dialog = std::make_unique<QPrintPreviewDialog>(&printer);${nl}    connect(dialog.get(), &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { QTextEdit::print(target); });${nl}    dialog->exec();${nl}}${nl}${nl}void AbstractTextReader::print(const QString&)${nl}{${nl}    if (!admits(Use::Print)) {${nl}        return;${nl}    }${nl}}"
    "pass library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::printPreview(const QString&)${nl}{${nl}    const auto dialog = std::make_unique<QPrintPreviewDialog>(&printer);${nl}    connect(dialog.get(), &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {${nl}        if (admits(Use::Print)) {${nl}            QTextEdit::print(target);${nl}        }${nl}    });${nl}    dialog->exec();${nl}}"
    "fail product/client/view/messages/editor/messageeditoraddressees.cpp bool A::addUsers(const zarv::data::Message& message)${nl}{${nl}    const auto addable = AddableUsersOf(message);${nl}    SelectUsersDialog dialog(&m_window);${nl}    if (action.userAnswers([&dialog] { return dialog.exec(); }) != QDialog::Accepted) {${nl}        return false;${nl}    }${nl}    send(dialog.selectedUsers(), *addable);${nl}}"
    "pass product/client/view/messages/editor/messageeditoraddressees.cpp bool A::addUsers(const zarv::data::Message& message)${nl}{${nl}    SelectUsersDialog dialog(&m_window);${nl}    if (action.userAnswers([&dialog] { return dialog.exec(); }) != QDialog::Accepted) {${nl}        return false;${nl}    }${nl}    const auto addable = AddableUsersOf(message);${nl}    send(dialog.selectedUsers(), *addable);${nl}}"
    "fail product/client/view/documents/browser/a.cpp void S::runThroughKey()${nl}{${nl}    if (!m_useGate->admits(Use::Search)) {${nl}        return;${nl}    }${nl}    FolderKeyDocumentSearchDialog dialog(key, &m_window);${nl}    if (dialog.exec() == QDialog::Accepted) {${nl}        open(dialog.selectedDocumentKeys());${nl}    }${nl}}"
    "fail library/gui/richtext/abstracttexteditor.cpp void AbstractTextEditor::insertFromMimeData(const QMimeData* source)${nl}{${nl}    if (!pasteAllowed()) {${nl}        return;${nl}    }${nl}    QTextEdit::insertFromMimeData(source);${nl}}"
    "pass library/gui/richtext/abstracttexteditor.cpp void AbstractTextEditor::insertFromMimeData(const QMimeData* source)${nl}{${nl}    if (!pasteAllowed() || !admits(Use::Paste)) {${nl}        return;${nl}    }${nl}    QTextEdit::insertFromMimeData(source);${nl}}"
    "fail library/gui/richtext/a.cpp void E::choose()${nl}{${nl}    const QString fileName = QFileDialog::getOpenFileName(this, title, start);${nl}    insert(fileName);${nl}}"
    "pass library/gui/richtext/texteditor.cpp void TextEditor::insertPicture()${nl}{${nl}    const QString fileName = QFileDialog::getOpenFileName(this, title, start);${nl}    insert(fileName);${nl}}"
    "fail library/gui/richtext/texteditor.cpp void TextEditor::exportPicture()${nl}{${nl}    const QString fileName = QFileDialog::getSaveFileName(this, title, start);${nl}    writePicture(fileName);${nl}}"
    "fail product/client/view/documents/editor/a.cpp file.open(QIODeviceBase::OpenModeFlag::WriteOnly);"
    "fail product/client/view/documents/editor/a.cpp file.open(QIODevice::OpenModeFlag(QIODevice::OpenModeFlag::Append));"
    "fail product/client/view/documents/editor/a.cpp std::basic_ofstream<char> out(path);"
    "fail product/client/view/documents/editor/a.cpp std::basic_filebuf<char> buffer;"
    "fail product/client/view/documents/editor/a.cpp FILE* out = std::fopen(path, mode);"
    "fail product/client/view/documents/editor/a.cpp FILE* out = fopen(path, \"r+\");"
    "fail product/client/view/documents/editor/a.cpp FILE* out = freopen(path, \"w\", stdout);"
    "fail product/client/view/documents/editor/a.cpp FILE* out = ::fdopen(fd, \"a\");"
    "pass product/client/view/documents/editor/a.cpp FILE* in = fdopen(fd, \"rb\"); // fopen(path, \"w\")"
    "fail product/client/view/documents/editor/a.cpp ${gate_qt}void Keep(const QImage& picture, const QString& path)${nl}{${nl}    picture.save(path);${nl}}"
    "fail product/client/view/documents/editor/a.cpp ${gate_qt}void Keep(QWidget& view, const QString& path)${nl}{${nl}    const QPixmap shot = view.grab();${nl}    shot.save(path, \"PNG\");${nl}}"
    "fail product/client/view/documents/editor/a.cpp void Keep(QWidget* view, const QString& path)${nl}{${nl}    view->grab().save(path);${nl}}"
    "pass product/client/view/documents/editor/a.cpp ${gate_qt}class Saver${nl}{${nl}public:${nl}    bool save(const QString& path);${nl}};${nl}void Keep(Saver& saver, const QString& path)${nl}{${nl}    saver.save(path);${nl}}"
    "fail product/client/view/documents/editor/a.cpp #include \"generated.pb.h\"${nl}void Keep(const Record& record, const QString& path)${nl}{${nl}    record.picture().save(path);${nl}}"
    "pass product/client/view/documents/editor/a.cpp ${gate_qt}void Ask(const std::function<bool()>& save)${nl}{${nl}    if (save()) {${nl}        return;${nl}    }${nl}}"
    "fail product/client/view/documents/editor/a.cpp void Paste(QObject* editor)${nl}{${nl}    QMetaObject::invokeMethod(editor, \"paste\", Qt::QueuedConnection);${nl}}"
    "fail product/client/view/documents/editor/a.cpp connect(m_pasteAction, &QAction::triggered, m_textEditor, &QTextEdit::paste);"
    "fail product/client/view/documents/editor/a.cpp QMetaObject::invokeMethod(m_textEditor, &AbstractTextEditor::paste, Qt::QueuedConnection);"
    "pass product/client/view/documents/editor/a.cpp connect(m_pasteAction, &QAction::triggered, m_textEditor, &AbstractTextEditor::pasteFromClipboard);"
    "fail product/client/view/documents/editor/a.cpp std::wofstream out(path);"
    "fail product/client/view/documents/editor/a.cpp void Copy(QObject* reader)${nl}{${nl}    QMetaObject::invokeMethod(reader, \"copy\");${nl}}"
    "pass product/client/view/documents/editor/a.cpp void Refresh(QObject* view)${nl}{${nl}    QMetaObject::invokeMethod(view, \"refresh\"); // \"paste\"${nl}}"
    "fail product/client/view/documents/editor/a.cpp QDesktopServices::openUrl(QUrl::fromLocalFile(path));"
    "fail product/client/view/messages/reader/a.cpp QProcess::startDetached(QStringLiteral(\"lp\"), {path});"
    "fail product/client/view/messages/reader/a.cpp std::system(command.c_str());"
    "fail product/client/view/messages/editor/a.cpp ${gate_qt}void Keep(const QString& body)${nl}{${nl}    QSettings settings;${nl}    settings.setValue(QStringLiteral(\"draft\"), body);${nl}}"
    "fail product/client/view/messages/editor/a.cpp ${gate_qt}class Drafts : public QSettings${nl}{${nl}};${nl}void Keep(Drafts& drafts, const QString& body)${nl}{${nl}    drafts.setValue(QStringLiteral(\"draft\"), body);${nl}}"
    "pass product/client/view/messages/editor/a.cpp class Settings;${nl}class Meter${nl}{${nl}public:${nl}    void setValue(int value);${nl}};${nl}void Keep(Meter& meter)${nl}{${nl}    meter.setValue(3);${nl}}"
    "pass library/gui/dialogs/messagebrowseroptionsdialog.cpp ${gate_qt}class MessageBrowserOptionsDialog${nl}{${nl}    void saveValues();${nl}};${nl}void MessageBrowserOptionsDialog::saveValues()${nl}{${nl}    QSettings().setValue(QStringLiteral(\"mode\"), 1);${nl}}"
    "fail product/client/view/documents/browser/a.cpp class Rows : public QListWidget${nl}{${nl}    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;${nl}};"
    "fail product/client/view/documents/browser/a.cpp QMimeData* Rows::mimeData(const QList<QListWidgetItem*>& items) const${nl}{${nl}    return nullptr;${nl}}"
    "fail product/client/view/documents/browser/a.cpp Rows::Rows(QWidget* parent)${nl}    : QListWidget(parent)${nl}{${nl}    setDragEnabled(true);${nl}}"
    "pass product/client/view/documents/browser/a.cpp void Rows::dropped(QDropEvent* event)${nl}{${nl}    take(event->mimeData());${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::copyLink(const QString& link)${nl}{${nl}    QGuiApplication::clipboard()->setText(link);${nl}}"
    "fail library/gui/richtext/abstracttexteditor.cpp void AbstractTextEditor::keepDraft()${nl}{${nl}    QSaveFile file(m_draftName);${nl}}"
    "pass library/gui/richtext/abstracttexteditor.cpp void AbstractTextEditor::pasteFromClipboard()${nl}{${nl}    if (QGuiApplication::clipboard()->mimeData()) {${nl}        paste();${nl}    }${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    if (!admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    std::unique_ptr<QFileDialog> dialog(new QFileDialog(this, title, pathName));${nl}    if (dialog->exec() != QDialog::Accepted) {${nl}        return;${nl}    }${nl}    QTextDocumentWriter writer(dialog->selectedFiles().constFirst());${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    if (!admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    QScopedPointer<QFileDialog> dialog(new QFileDialog(this));${nl}    if (dialog->exec() == QDialog::Accepted) {${nl}        QTextDocumentWriter(dialog->selectedFiles().constFirst()).write(document());${nl}    }${nl}}"
    "pass library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    std::unique_ptr<QFileDialog> dialog(new QFileDialog(this, title, pathName));${nl}    if (dialog->exec() != QDialog::Accepted || !admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    QTextDocumentWriter writer(dialog->selectedFiles().constFirst());${nl}}"
    "fail library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    if (!admits(Use::ExportToTextFile)) {${nl}        return;${nl}    }${nl}    auto* dialog = new QFileDialog(this, title, pathName);${nl}    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& name) {${nl}        QTextDocumentWriter(name).write(document());${nl}    });${nl}    dialog->open();${nl}}"
    "pass library/gui/richtext/abstracttextreader.cpp void AbstractTextReader::exportToTextFile(const QString& pathName)${nl}{${nl}    auto* dialog = new QFileDialog(this, title, pathName);${nl}    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& name) {${nl}        if (admits(Use::ExportToTextFile)) {${nl}            QTextDocumentWriter(name).write(document());${nl}        }${nl}    });${nl}    dialog->open();${nl}}"
    "fail product/client/view/messages/editor/messageeditoraddressees.cpp bool A::addUsers(const zarv::data::Message& message)${nl}{${nl}    const auto addable = AddableUsersOf(message);${nl}    const auto dialog = std::make_shared<SelectUsersDialog>(&m_window);${nl}    dialog->show();${nl}}"
)

wanted check-use-gate && for entry in "${use_gate[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    file=${entry%% *}
    new_tree gate
    mkdir -p "$tree/library" "$tree/product" "$tree/${file%/*}"
    printf '%s\n' "${entry#* }" >"$tree/$file"
    plant "$expected" "$tree" "$entry"
done
wanted check-use-gate && judge_planted check-use-gate

# Document bodies decoded anywhere but in DecodeDocumentBody.
html_writers=(
    "fail product/client/view/a.cpp const QByteArray html = m_body.toHtml().toUtf8();"
    "fail library/gui/richtext/a.cpp setData(HtmlType, m_selection->toHtml().toUtf8());"
    "fail library/gui/proof/htmlpieces.cpp return m_body.toHtml();"
    "pass product/client/view/a.cpp const QByteArray html = DocumentHtml(m_body).toUtf8();"
    "pass library/gui/proof/htmlpieces.cpp return WithUnmarkedLists(document, document.toHtml());"
    "pass product/client/view/a.cpp // m_body.toHtml() would lose the lists without markers"
    "pass product/client/view/a.cpp const QString escaped = name.toHtmlEscaped();"
    "fail product/client/view/a.cpp QTextDocumentWriter writer(fileName);"
    "fail library/gui/richtext/a.cpp QTextDocumentWriter writer(&buffer, \"HTML\");"
    "pass library/gui/richtext/abstracttextreader.cpp QTextDocumentWriter writer(fileName);"
)
# Waits for an outcome under a limit of wall-clock time, and Qt's test
# macros, which return from a gtest body unseen. Each case is a source of its
# own, read as the compiler reads it: a wait through a variable, a pointer or
# a reference is the same call.
qt="#include <QDeadlineTimer>${nl}#include <QDialog>${nl}#include <QElapsedTimer>${nl}#include <QEventLoop>${nl}#include <QObject>${nl}#include <QProcess>${nl}#include <QSignalSpy>${nl}#include <QTest>${nl}"
qt+="#include <QThread>${nl}#include <QTimer>${nl}#include <QWidget>${nl}#include <functional>${nl}#include <memory>${nl}"
std="#include <chrono>${nl}#include <condition_variable>${nl}#include <future>${nl}#include <mutex>${nl}#include <thread>${nl}"
std+="#include <optional>${nl}#include <tuple>${nl}#include <unistd.h>${nl}"
gtest="#include <gtest/gtest.h>${nl}#include <functional>${nl}"
# Every case that includes any begins with all of them: the table
# precompiles them once (CLANGSOURCE_PREAMBLES), not once for each set.
head="$qt$std$gtest"
turn="namespace testsupport { bool TurnUntil(const std::function<bool()>& done); }${nl}"
test_waits=(
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { bool done = false; QTRY_VERIFY_WITH_TIMEOUT(done, 60000); }"
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { int n = 0; QTRY_COMPARE(n, 1); }"
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { QVERIFY(true); }"
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { QCOMPARE(1, 1); }"
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { QFAIL(\"no\"); }"
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { QSKIP(\"later\"); }"
    "fail tests/view/a_test.cpp ${head}TEST(A, B) { QEXPECT_FAIL(\"\", \"known\", Continue); }"
    "fail tests/support/a.cpp ${head}void Check(bool shown) { QVERIFY2(shown, \"not shown\"); }"
    "fail tests/gui/a.cpp ${head}void f(QObject* o) { QSignalSpy spy(o, &QObject::destroyed); spy.wait(); }"
    "fail tests/gui/a.cpp ${head}void f(QObject* o) { auto spy = std::make_unique<QSignalSpy>(o, &QObject::destroyed); spy->wait(100); }"
    "fail tests/gui/a.cpp ${head}void f() { QTest::qWait(50); }"
    "fail tests/gui/a.cpp ${head}void f(bool& done) { QTest::qWaitFor([&] { return done; }, 60000); }"
    "fail tests/gui/a.cpp ${head}using namespace QTest; void f(bool& done) { qWaitFor([&] { return done; }); }"
    "fail tests/gui/a.cpp ${head}#define WAIT_UNTIL(c) QTest::qWaitFor([&] { return c; })${nl}void f(bool& done) { WAIT_UNTIL(done); }"
    "fail tests/gui/a.cpp ${head}void f(QWidget& w) { QTest::qWaitForWindowExposed(&w); }"
    "fail tests/client/a.cpp ${head}void f(QProcess& p) { p.waitForStarted(1000); }"
    "fail tests/client/a.cpp ${head}void f(QProcess& p) { p.waitForFinished(); }"
    "fail tests/client/a.cpp ${head}void f(std::unique_ptr<QProcess>& owned) { auto& p = *owned; while (p.state() == QProcess::Running) { p.waitForReadyRead(100); } }"
    "fail tests/client/a.cpp ${head}void f(QProcess& p) { QIODevice& device = p; device.waitForBytesWritten(100); }"
    "fail tests/gui/a.cpp ${head}void f() { const QDeadlineTimer deadline(60000); }"
    "fail tests/support/a.cpp ${head}bool done(); void f() { QElapsedTimer waited; waited.start(); while (!done() && waited.elapsed() < 60000) {} }"
    "fail tests/support/a.cpp ${head}QElapsedTimer& Started(); bool f() { auto& t = Started(); return t.hasExpired(100); }"
    "fail tests/support/a.cpp ${head}bool done(); void f() { const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60); while (!done() && std::chrono::steady_clock::now() < deadline) {} }"
    "fail tests/network/a.cpp ${head}TEST(A, B) { const auto start = std::chrono::steady_clock::now(); EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)); }"
    "fail tests/network/a.cpp ${head}using Clock = std::chrono::system_clock; Clock::time_point f() { return Clock::now(); }"
    "fail tests/network/a.cpp ${head}bool done(); void f() { while (!done()) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); } }"
    "fail tests/testserver/a.cpp ${head}bool done(); void f() { for (int i = 0; i < 100 && !done(); ++i) { ::usleep(10000); } }"
    "fail tests/gui/a.cpp ${head}bool done(); void f() { while (!done()) { QThread::msleep(10); } }"
    "fail tests/gui/a.cpp ${head}void f(QThread* worker) { worker->wait(1000); }"
    "fail tests/gui/a.cpp ${head}void f() { QEventLoop loop; QTimer::singleShot(5000, &loop, &QEventLoop::quit); loop.exec(); }"
    "fail tests/gui/a.cpp ${head}void f() { auto loop = std::make_shared<QEventLoop>(); QTimer::singleShot(5000, [loop] { loop->quit(); }); loop->exec(); }"
    "fail tests/support/a.cpp ${head}bool f(std::mutex& m, std::condition_variable& c, bool& done) { std::unique_lock<std::mutex> lock(m); return c.wait_for(lock, std::chrono::seconds(5), [&] { return done; }); }"
    "fail tests/support/a.cpp ${head}void f(std::shared_future<void> f) { f.wait_for(std::chrono::minutes(1)); }"
    "fail tests/support/a.h ${head}namespace testsupport { bool Shown(); template <typename Action> void Poll(Action action, int delay, int left) { QTimer::singleShot(delay, [action, left] { if (Shown()) { action(); return; } if (left > 0) { Poll(action, 10, left - 1); } }); } }"
    "fail tests/gui/a.cpp ${head}bool Shown(); void Poll(int left) { QTimer::singleShot(10, [left] { if (!Shown() && left > 0) { Poll(left - 1); } }); }"
    "fail tests/gui/a.cpp ${head}bool Shown(); class Poller : public QObject { public: void poll() { QTimer::singleShot(10, this, [this] { if (!Shown() && ++m_turns < 500) { poll(); } }); } int m_turns = 0; };"
    "fail tests/support/turnuntil.h ${head}namespace testsupport { inline bool Other(const std::function<bool()>& done) { return QTest::qWaitFor(done, 1000); } }"
    "fail tests/support/wizardpagetestsupport.cpp ${head}namespace wizardtest { void Other() { QElapsedTimer timer; timer.start(); } }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE(testsupport::TurnUntil([&] { return done; })); }"
    # A wait on the event loop whose result is dropped, told by the callee the
    # compiler resolves: through a using-declaration, a namespace alias, a
    # lambda or a helper that returns what it returned.
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; (void)testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; static_cast<void>(testsupport::TurnUntil([&] { return done; })); }"
    "fail tests/view/a_test.cpp ${head}${turn}using testsupport::TurnUntil;${nl}TEST(A, B) { bool done = true; TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}namespace ts = testsupport;${nl}TEST(A, B) { bool done = true; ts::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; if (!done) testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const auto wait = [&] { return testsupport::TurnUntil([&] { return done; }); }; wait(); }"
    "fail tests/view/a_test.cpp ${head}${turn}namespace testsupport { inline bool Ended() { return TurnUntil([] { return true; }) && true; } }${nl}TEST(A, B) { testsupport::Ended(); }"
    "fail tests/view/a_test.cpp ${head}${turn}template <typename Done> bool Waited(Done done) { return testsupport::TurnUntil(done); }${nl}TEST(A, B) { Waited([] { return true; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; [[maybe_unused]] const bool in = testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const bool in = testsupport::TurnUntil([&] { return done; }); (void)in; }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE(testsupport::TurnUntil([&] { return done; })); done = false; testsupport::TurnUntil([&] { return !done; }); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; EXPECT_TRUE(testsupport::TurnUntil([&] { return done; })); }"
    # A wait whose value no one reads, where the statement is a header's part
    # or an operator's: a for's first or third part, an if's or a switch's
    # first statement, the left side of a comma (or a comma dropped whole),
    # and std::ignore, which takes a value and keeps nothing.
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; for (int i = 0; i < 1; testsupport::TurnUntil([&] { return done; })) { ++i; } }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; for (int i = 0; i < 1; (void)testsupport::TurnUntil([&] { return done; })) { ++i; } }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; for (int i = 0; i < 1; ++i, testsupport::TurnUntil([&] { return done; })) {} }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; for (testsupport::TurnUntil([&] { return done; }); !done;) {} }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; if (testsupport::TurnUntil([&] { return done; }); done) { return; } }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; switch (testsupport::TurnUntil([&] { return done; }); int(done)) { default: break; } }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const bool in = (testsupport::TurnUntil([&] { return done; }), done); ASSERT_TRUE(in); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE((testsupport::TurnUntil([&] { return done; }), done)); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; done = !done, testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const bool in = testsupport::TurnUntil([&] { return done; }); ASSERT_TRUE((in, done)); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; done || testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; (void)(testsupport::TurnUntil([&] { return done; }) && done); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; done ? testsupport::TurnUntil([&] { return done; }) : false; }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; std::ignore = testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}using std::ignore;${nl}TEST(A, B) { bool done = true; const auto& sink = ignore; sink = testsupport::TurnUntil([&] { return done; }); }"
    # Every other road that drops it: into a tuple, a pair or braces whose part
    # is dropped or bound apart, through an operator or a cast whose value is
    # dropped, kept in a variable (made so, assigned, copied, returned from a
    # helper) that nothing reads, and a wait handed on uncalled: a lambda given
    # to a std::function or a timer, or TurnUntil given to std::invoke.
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; std::tie(std::ignore) = std::make_tuple(testsupport::TurnUntil([&] { return done; })); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; int n = 0; std::tie(std::ignore, n) = std::make_tuple(testsupport::TurnUntil([&] { return done; }), 1); ASSERT_EQ(n, 1); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; auto [in, n] = std::pair(testsupport::TurnUntil([&] { return done; }), 1); ASSERT_EQ(n, 1); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; auto [in] = std::make_tuple(testsupport::TurnUntil([&] { return done; })); ASSERT_TRUE(in); }"
    "fail tests/view/a_test.cpp ${head}${turn}struct Two { bool in; int n; };${nl}TEST(A, B) { bool done = true; const Two two{testsupport::TurnUntil([&] { return done; }), 1}; ASSERT_EQ(two.n, 1); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; (void)!testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; (void)(testsupport::TurnUntil([&] { return done; }) == true); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; static_cast<int>(testsupport::TurnUntil([&] { return done; })); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; [[maybe_unused]] auto in = testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const bool in = !testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; bool in = false; in = testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const std::optional<bool> in = testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const bool in = testsupport::TurnUntil([&] { return done; }); const bool copy = in; }"
    "fail tests/view/a_test.cpp ${head}${turn}bool Waited(bool& done) { const bool in = testsupport::TurnUntil([&] { return done; }); return in; }${nl}TEST(A, B) { bool done = true; Waited(done); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; [&] { return testsupport::TurnUntil([&] { return done; }); }(); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const auto wait = [&]() -> int { return testsupport::TurnUntil([&] { return done; }); }; wait(); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const std::function<bool()> wait = [&] { return testsupport::TurnUntil([&] { return done; }); }; ASSERT_TRUE(wait()); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const auto wait = [&] { return testsupport::TurnUntil([&] { return done; }); }; const std::function<bool()> held = wait; ASSERT_TRUE(held()); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; QTimer::singleShot(0, [&] { return testsupport::TurnUntil([&] { return done; }); }); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; std::invoke(testsupport::TurnUntil, [&] { return done; }); }"
    # Given to a function of the tests that never reads it, or whose body is
    # not seen; one that reads it (an operator, a lambda) passes.
    "fail tests/view/a_test.cpp ${head}${turn}void Use(bool) {}${nl}TEST(A, B) { bool done = true; Use(testsupport::TurnUntil([&] { return done; })); }"
    "fail tests/view/a_test.cpp ${head}${turn}void Kept(bool in) { (void)in; }${nl}TEST(A, B) { bool done = true; const bool in = testsupport::TurnUntil([&] { return done; }); Kept(in); }"
    "fail tests/view/a_test.cpp ${head}${turn}struct Lost { Lost& operator=(bool) { return *this; } };${nl}TEST(A, B) { bool done = true; Lost lost; lost = testsupport::TurnUntil([&] { return done; }); }"
    "fail tests/view/a_test.cpp ${head}${turn}void Declared(bool in);${nl}TEST(A, B) { bool done = true; Declared(testsupport::TurnUntil([&] { return done; })); }"
    "fail tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const auto check = [](bool) {}; check(testsupport::TurnUntil([&] { return done; })); }"
    "pass tests/view/a_test.cpp ${head}${turn}void Shown(bool in) { EXPECT_EQ(QString::number(in), QStringLiteral(\"1\")); }${nl}TEST(A, B) { bool done = true; Shown(testsupport::TurnUntil([&] { return done; })); }"
    "pass tests/view/a_test.cpp ${head}${turn}void Check(bool in) { ASSERT_TRUE(in); }${nl}TEST(A, B) { bool done = true; Check(testsupport::TurnUntil([&] { return done; })); const auto check = [](bool in) { EXPECT_TRUE(in); }; check(testsupport::TurnUntil([&] { return done; })); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; bool in = false; while (!in) { in = testsupport::TurnUntil([&] { return done; }); } }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const bool in = testsupport::TurnUntil([&] { return done; }); const bool both = in && done; ASSERT_TRUE(both); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const std::optional<bool> in = testsupport::TurnUntil([&] { return done; }); ASSERT_TRUE(in.value()); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; int n = 0; std::tie(std::ignore, n) = std::make_tuple(1, 2); ASSERT_EQ(n, 2); ASSERT_TRUE(testsupport::TurnUntil([&] { return done; })); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; auto [a, b] = std::make_pair(1, 2); ASSERT_EQ(a + b, 3); EXPECT_EQ(testsupport::TurnUntil([&] { return done; }), true); }"
    "pass tests/view/a_test.cpp ${head}${turn}bool Waited(bool& done) { const bool in = testsupport::TurnUntil([&] { return done; }); return in; }${nl}TEST(A, B) { bool done = true; ASSERT_TRUE(Waited(done)); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE([&] { return testsupport::TurnUntil([&] { return done; }); }()); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const auto wait = [&]() -> int { return testsupport::TurnUntil([&] { return done; }); }; ASSERT_EQ(wait(), 1); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const auto wait = [&] { return testsupport::TurnUntil([&] { return done; }); }; const auto again = wait; ASSERT_TRUE(again()); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; const std::function<bool()> in = [&] { return done; }; ASSERT_TRUE(testsupport::TurnUntil(in)); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; for (int i = 0; i < 3 && testsupport::TurnUntil([&] { return done; }); ++i, done = !done) {} }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; for (auto next = [&] { return !done; }; next(); done = !done) { ASSERT_TRUE(testsupport::TurnUntil([&] { return done; })); } }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; if (const bool in = testsupport::TurnUntil([&] { return done; }); !in) { return; } }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; switch (int(testsupport::TurnUntil([&] { return done; }))) { default: ASSERT_TRUE(testsupport::TurnUntil([&] { return done; })); break; } }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE((done = !done, testsupport::TurnUntil([&] { return !done; }))); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE(done || testsupport::TurnUntil([&] { return done; })); const int n = testsupport::TurnUntil([&] { return done; }) ? 1 : 2; ASSERT_EQ(n, 1); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; ASSERT_TRUE(done ? testsupport::TurnUntil([&] { return done; }) : false); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { const int unused = 1; std::ignore = unused; bool done = true; ASSERT_TRUE(testsupport::TurnUntil([&] { return done; })); }"
    "pass tests/view/a_test.cpp ${head}${turn}struct Seen { bool last = false; Seen& operator=(bool value) { last = value; return *this; } };${nl}TEST(A, B) { bool done = true; Seen seen; seen = testsupport::TurnUntil([&] { return done; }); ASSERT_TRUE(seen.last); }"
    "pass tests/view/a_test.cpp ${head}${turn}using testsupport::TurnUntil;${nl}TEST(A, B) { bool done = true; const bool in = TurnUntil([&] { return done; }); ASSERT_TRUE(in); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; // The page may never come in: look at what there is.${nl}const bool in = testsupport::TurnUntil([&] { return done; }); EXPECT_EQ(in, done); }"
    "pass tests/view/a_test.cpp ${head}${turn}TEST(A, B) { bool done = true; if (!testsupport::TurnUntil([&] { return done; })) { return; } }"
    "pass tests/view/a_test.cpp ${head}${turn}namespace testsupport { inline bool Ended() { return TurnUntil([] { return true; }) && true; } }${nl}TEST(A, B) { ASSERT_TRUE(testsupport::Ended()); }"
    "pass tests/view/a_test.cpp ${head}${turn}namespace other { bool TurnUntil(const std::function<bool()>& done); }${nl}TEST(A, B) { other::TurnUntil([] { return true; }); }"
    "pass tests/view/a_test.cpp ${head}TEST(A, B) { EXPECT_EQ(1, 1); ASSERT_TRUE(true); }"
    "fail tests/support/turnuntil.h ${head}namespace testsupport { inline bool TurnUntil(const std::function<bool()>& done) { while (!QTest::qWaitFor(done, 1000)) {} return true; } }"
    "pass tests/support/wizardpagetestsupport.cpp ${head}namespace wizardtest { void Settle() { QElapsedTimer timer; timer.start(); } }"
    "pass tests/gui/a.cpp // QTest::qWaitFor would give up on a loaded machine, and so would QTRY_VERIFY${nl}void f() {}"
    "pass tests/gui/a.cpp const char* Name() { return \"QVERIFY QTest::qWait(50)\"; }"
    "pass tests/client/a.cpp ${head}void f(QProcess& p) { p.waitForStarted(-1); p.waitForReadyRead(-1); p.waitForFinished(-1); }"
    "pass tests/gui/a.cpp ${head}void f(QThread* worker) { worker->wait(); }"
    "pass tests/gui/a.cpp ${head}class Steps { public: void wait(); void waitForVerdict(); }; void f(Steps& s) { s.wait(); s.waitForVerdict(); }"
    "pass tests/support/a.h ${head}namespace testsupport { bool Shown(); template <typename Action> void Poll(Action action, int delay) { QTimer::singleShot(delay, [action] { if (Shown()) { action(); return; } Poll(action, 10); }); } }"
    "pass tests/gui/a.cpp ${head}void Count(int n); void Poll() { QTimer::singleShot(10, [] { static int turns = 0; Count(++turns); }); }"
    "pass tests/gui/a.cpp ${head}void f(QDialog* dialog) { QTimer::singleShot(0, dialog, &QDialog::reject); }"
    "pass tests/support/a.cpp ${head}void f(std::mutex& m, std::condition_variable& c, bool& done) { std::unique_lock<std::mutex> lock(m); c.wait(lock, [&] { return done; }); }"
    "pass tests/network/a.cpp ${head}struct TestClock { std::chrono::milliseconds now() const; }; bool f(const TestClock& clock, std::chrono::milliseconds start) { return clock.now() - start >= std::chrono::seconds(1); }"
)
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

# Formatting: the order of the includes and the spaces in a line.
format=(
    "fail product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include \"library/common/codes.h\"$nl${nl}#include <string>$nl#include <QString>"
    "fail product/client/view/a.cpp #include \"library/common/codes.h\"$nl#include \"product/client/view/a.h\""
    "fail product/client/view/a.cpp int  f();"
    "pass product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include \"library/common/codes.h\"$nl${nl}#include \"user3.pb.h\"$nl${nl}#include <QString>$nl${nl}#include <ace/Log_Msg.h>$nl#include <sys/socket.h>$nl${nl}#include <string>$nl#include <vector>"
)
# The include groups: a group out of place, or two groups run together, fail
# because .clang-format regroups the includes (IncludeBlocks: Regroup); a style
# that stops regrouping fails these rows.
include_groups=(
    "fail product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include \"library/common/codes.h\"$nl#include <QString>"
    "fail product/client/view/a.cpp #include \"product/client/view/a.h\"$nl${nl}#include <QString>$nl${nl}#include \"library/common/codes.h\""
    "fail product/client/view/a.cpp #include \"library/common/codes.h\"$nl#include \"user3.pb.h\""
    "fail product/client/view/a.cpp #include <gtest/gtest.h>$nl#include <vector>"
)

# The cases of a bash check's table run this many at a time, each in its
# scratch tree of its own: a run of the check is mostly its processes' start.
together=3
run_table() {
    local check=$1 entry expected file content reports tree index running=0
    shift
    wanted "$check" || return 0
    new_tree reports
    reports=$tree
    mkdir -p "$reports"
    index=0
    for entry in "$@"; do
        expected=${entry%% *}
        entry=${entry#* }
        file=${entry%% *}
        content=${entry#* }
        index=$((index + 1))
        new_tree tree
        case_of "$tree" "$check" "$expected" "$file" "$content" >"$reports/$index" &
        running=$((running + 1))
        if ((running >= together)); then
            wait -n
            running=$((running - 1))
        fi
    done
    wait
    # The reports in the order of the table.
    for ((index = 1; index <= $#; index++)); do
        if [[ -s $reports/$index ]]; then
            cat "$reports/$index" >&2
            failures=$((failures + 1))
        fi
    done
}
run_table check-layering "${layering[@]}"
run_table check-item-roles "${item_roles[@]}"
run_table check-message-boxes "${message_boxes[@]}"
run_table check-update-writers "${update_writers[@]}"
run_table check-body-steps "${body_steps[@]}"
run_table check-document-bodies "${document_bodies[@]}"
run_table check-html-writers "${html_writers[@]}"
run_table check-format "${format[@]}"
run_table check-format "${include_groups[@]}"

# Names local to a file, in two sources of one target: <fail|pass> <first> | <second>.
local_names=(
    "fail namespace { const char* Texts = \"a\"; } | namespace { const char* Texts = \"b\"; }"
    "fail namespace { QString Tr(const char* id) { return id; } } | static QString Tr(const char* id) { return id; }"
    "fail namespace { struct Case { int a; }; } | namespace { class Case; class Case { }; }"
    "fail namespace { const Row Rows[] = { {1}, {2} }; } | namespace { using Rows = std::vector<Row>; }"
    "fail namespace { using browser::Tr; } | namespace { using editor::Tr; }"
    "fail using browser::Tr; | namespace { QString Tr(const char* id) { return id; } }"
    "fail namespace a { constexpr int Count = 1; } | namespace a { constexpr int Count = 2; }"
    "fail namespace a { const QString Title = \"a\"; } | namespace a { const QString Title(\"b\"); }"
    "fail const int Limit = 1; | const int Limit = 2;"
    "fail namespace a { const char* const Texts[] = {\"a\"}; } | namespace a { const int Texts = 2; }"
    "fail namespace a { typedef int Id; } | namespace a { typedef long Id; }"
    "fail namespace { typedef int Id; } | namespace { using Id = long; }"
    "fail namespace a { using Id = int; } | namespace a { using Id = long; }"
    "fail namespace a { typedef void (*Handler)(int); } | namespace a { using Handler = int; }"
    "fail namespace { enum Kind { Folder, Document }; } | namespace { const int Folder = 3; }"
    "fail namespace a { enum { Folder = 1 }; } | namespace a { enum { Folder = 2 }; }"
    "fail namespace a { enum Kind : int { Folder }; } | namespace a { enum { Folder = 2 }; }"
    "fail namespace { int First = 0, Count = 1; } | namespace { int Count = 2; }"
    "fail namespace a { constexpr int First = 0, Count = 1; } | namespace a { constexpr int Count = 2; }"
    "fail namespace { int First{0}, Count{1}; } | namespace { int Count = 2; }"
    "pass namespace { enum { First }; } | namespace { enum { Second }; }"
    "pass namespace { enum { First = 1 }; } | namespace { enum : int { Second = 2 }; }"
    "pass namespace a { constexpr int Count = 1; } | namespace b { constexpr int Count = 2; }"
    "pass namespace a { const char* Texts(); } | namespace a { const char* Texts(); }"
    "pass namespace { enum class Kind { Folder }; } | namespace { enum class Other { Folder }; }"
    "pass namespace a { int f(int first, int second); } | namespace a { int second = 0; }"
    "pass namespace { using browser::Tr; } | namespace { using browser::Tr; }"
    "pass void f() { using browser::Tr; } | void g() { using editor::Tr; }"
    "pass namespace { const char* Texts = \"a\"; } | namespace { const char* BrowserTexts = \"b\"; }"
    "pass namespace a { const char* Texts = \"a\"; } | namespace b { const char* Texts = \"b\"; }"
    "pass namespace { TEST(Suite, Case) { int Texts = 1; } } | namespace { TEST(Other, Case) { int Texts = 2; } }"
    "pass namespace { void f() { static int Count = 0; } } | namespace { void g() { static int Count = 0; } }"
    "pass namespace { class Writer { void text(); }; void Writer::text() { } } | namespace { int text = 0; }"
    "pass namespace { int Skip(const QString& s) { if (s.startsWith(\"/*\")) { return s.indexOf(\"*/\"); } int text = 0; return text; } } | namespace { int text = 0; }"
)
wanted check-local-names && for entry in "${local_names[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    new_tree names
    mkdir -p "$tree/build/target-sources"
    printf '%s\n' "${entry% | *}" >"$tree/first.cpp"
    printf '%s\n' "${entry#* | }" >"$tree/second.cpp"
    printf '%s\nfirst.cpp\nsecond.cpp\n' "$tree" >"$tree/build/target-sources/target.txt"
    plant "$expected" "$tree/build" "$entry"
done
wanted check-local-names && judge_planted check-local-names

# Functions that send to the server in a loop or one request after another,
# in one source: <fail|pass> <content>. A function's braces stand alone on
# their lines, as the formatter leaves them.
open_one="void View::openOne(const Row& row)$nl{$nl    sendRequest(common::SelectDocument, common::Untagged, row);$nl}$nl"
deadlines=(
    "fail void View::openAll(const Rows& rows)$nl{$nl    for (const Row& row : rows) {$nl        sendRequest(common::SelectDocument, common::Untagged, row);$nl    }$nl}"
    "fail ${open_one}void View::openAll(const Rows& rows)$nl{$nl    for (const Row& row : rows) {$nl        openOne(row);$nl    }$nl}"
    "fail ${open_one}void Manager::openAll(const Row& row)$nl{$nl    ForEachWindow<View>([&row](View& view) { view.openOne(row); });$nl}"
    "fail void View::readAll(const Rows& rows)$nl{$nl    for (const Row& row : rows) {$nl        const MessageNow now = MessageNow::Read(row.id());$nl    }$nl    const ActionDeadline late;$nl}"
    "fail void View::storeAll(const Rows& rows)$nl{$nl    for (const Row& row : rows) {$nl        ServerCall call(common::InsertDictionary);$nl        call.send(row.payload());$nl    }$nl}"
    "fail ${open_one}void View::openAll(const Rows& rows)$nl{$nl    // const ActionDeadline opening;$nl    for (const Row& row : rows) {$nl        openOne(row);$nl    }$nl}"
    "pass ${open_one}void View::openAll(const Rows& rows)$nl{$nl    const ActionDeadline opening;$nl    for (const Row& row : rows) {$nl        openOne(row);$nl    }$nl}"
    "pass void View::saveAll(const Rows& rows)$nl{$nl    ChangeBatch batch(*this, NotDone::OnStatusBar);$nl    for (const Row& row : rows) {$nl        batch.send(common::UpdateDocument, common::Untagged, row, NotSaved(row));$nl    }$nl}"
    "pass void View::saveRows(const Rows& rows, ChangeBatch& batch)$nl{$nl    for (const Row& row : rows) {$nl        batch.send(common::UpdateDocument, common::Untagged, row, NotSaved(row));$nl    }$nl}"
    "pass ${open_one}void View::connectRows(const Rows& rows)$nl{$nl    for (QPushButton* button : m_buttons) {$nl        connect(button, &QPushButton::clicked, this, [this] { openOne(m_row); });$nl    }$nl}"
    "pass void View::fill(const Rows& rows)$nl{$nl    for (const Row& row : rows) {$nl        m_list->addItem(row.name());$nl    }$nl}"
    # One after another: a read, then what it was read for.
    "fail void View::openTwo(const Row& row)$nl{$nl    const MessageNow now = MessageNow::Read(row.id());$nl    sendRequest(common::SelectDocument, common::Untagged, row);$nl}"
    "fail void View::openTwo(const Row& row)$nl{$nl    const MessageNow now = MessageNow::Read(row.id());$nl    if (!now.held()) {$nl        return;$nl    }$nl    sendRequest(common::SelectDocument, common::Untagged, row);$nl}"
    "fail ${open_one}void View::preview(const Row& row)$nl{$nl    const MessageNow now = MessageNow::Read(row.id());$nl    openOne(row);$nl}"
    "fail ${open_one}void View::preview(const Row& row)$nl{$nl    openOne(row);$nl    const ActionDeadline late;$nl    openOne(row);$nl}"
    "fail class PageFetch$nl{${nl}public:$nl    void users(int id)$nl    {$nl        ServerCall(common::SelectMessageUser).call<Reply>(id);$nl    }$nl};${nl}void Block(PageFetch& fetch)$nl{$nl    fetch.users(1);$nl    fetch.users(2);$nl}"
    "fail class Hold$nl{${nl}public:$nl    bool check()$nl    {$nl        return ServerCall(common::SelectDocumentKey).call<Reply>(m_key).accepted();$nl    }$nl};${nl}void Watch::use()$nl{$nl    if (m_hold->check()) {$nl        sendRequest(common::LogEventCopyDocumentToClipboard, common::Untagged, m_audit);$nl    }$nl}${nl}class Watch$nl{$nl    Hold* m_hold;$nl};"
    "pass ${open_one}void View::preview(const Row& row)$nl{$nl    const ActionDeadline previewing;$nl    const MessageNow now = MessageNow::Read(row.id());$nl    openOne(row);$nl}"
    "pass void View::chooseOne(const Row& row, bool received)$nl{$nl    if (received) {$nl        sendRequest(common::SelectMessageUser, common::Untagged, row);$nl    } else {$nl        sendRequest(common::SelectMessage, common::Untagged, row);$nl    }$nl}"
    "pass void View::chooseOne(const Row& row, bool received)$nl{$nl    if (received) {$nl        sendRequest(common::SelectMessageUser, common::Untagged, row);$nl        return;$nl    }$nl    sendRequest(common::SelectMessage, common::Untagged, row);$nl}"
    "pass class Writer$nl{${nl}public:$nl    void users(int id) { m_ids.push_back(id); }$nl};${nl}void Block(Writer& writer)$nl{$nl    writer.users(1);$nl    writer.users(2);$nl}"
    # A send in a return, through an auto variable or a lambda held in one,
    # and a case that falls into the next.
    "fail void View::openTwo(const Row& row)$nl{$nl    sendRequest(common::SelectDocument, common::Untagged, row);$nl    return sendRequest(common::SelectMessage, common::Untagged, row);$nl}"
    "fail ${open_one}bool View::openTwo(const Row& row)$nl{$nl    const MessageNow now = MessageNow::Read(row.id());$nl    return now.held() && (openOne(row), true);$nl}"
    "pass ${open_one}bool View::openEither(const Row& row, bool received)$nl{$nl    if (received) {$nl        return sendRequest(common::SelectMessageUser, common::Untagged, row);$nl    }$nl    openOne(row);$nl}"
    "pass bool View::choose(const Row& row)$nl{$nl    switch (row.kind()) {$nl    case Kind::Read:$nl        return sendRequest(common::SelectMessageUser, common::Untagged, row);$nl    case Kind::List:$nl        return sendRequest(common::SelectMessage, common::Untagged, row);$nl    }$nl}"
    "fail class PageFetch$nl{${nl}public:$nl    void users(int id)$nl    {$nl        ServerCall(common::SelectMessageUser).call<Reply>(id);$nl    }$nl};${nl}void Block(int first)$nl{$nl    auto fetch = PageFetch();$nl    fetch.users(first);$nl    fetch.users(first + 1);$nl}"
    "fail class PageFetch$nl{${nl}public:$nl    void users(int id)$nl    {$nl        ServerCall(common::SelectMessageUser).call<Reply>(id);$nl    }$nl};${nl}void View::block(int first)$nl{$nl    auto& fetch = m_fetch;$nl    fetch.users(first);$nl    fetch.users(first + 1);$nl}${nl}class View$nl{$nl    PageFetch m_fetch;$nl};"
    "fail class PageFetch$nl{${nl}public:$nl    void users(int id)$nl    {$nl        ServerCall(common::SelectMessageUser).call<Reply>(id);$nl    }$nl};${nl}void Block(int first)$nl{$nl    auto fetch = std::make_unique<PageFetch>();$nl    fetch->users(first);$nl    fetch->users(first + 1);$nl}"
    "pass class PageList$nl{${nl}public:$nl    void users(int id) { m_ids.push_back(id); }$nl};${nl}void Block(int first)$nl{$nl    auto list = PageList();$nl    list.users(first);$nl    list.users(first + 1);$nl}"
    "fail void View::openTwice(const Row& row)$nl{$nl    const auto open = [this, &row] { sendRequest(common::SelectDocument, common::Untagged, row); };$nl    open();$nl    open();$nl}"
    "pass void View::openLater(const Row& row)$nl{$nl    const auto open = [this, &row] { sendRequest(common::SelectDocument, common::Untagged, row); };$nl    m_retry = open;$nl    open();$nl}"
    "fail void View::read(const Row& row)$nl{$nl    switch (row.kind()) {$nl    case Kind::Read:$nl        sendRequest(common::SelectMessageUser, common::Untagged, row);$nl        [[fallthrough]];$nl    case Kind::List:$nl        sendRequest(common::SelectMessage, common::Untagged, row);$nl        break;$nl    }$nl}"
    "pass void View::read(const Row& row)$nl{$nl    switch (row.kind()) {$nl    case Kind::Read:$nl        sendRequest(common::SelectMessageUser, common::Untagged, row);$nl        break;$nl    case Kind::List:$nl        sendRequest(common::SelectMessage, common::Untagged, row);$nl        break;$nl    }$nl}"
    "pass void View::openOne(const Row& row)$nl{$nl    log(\"sendRequest(a); sendRequest(b);\", '\"');$nl    /* sendRequest(common::SelectDocument, common::Untagged, row); */$nl    sendRequest(common::SelectDocument, common::Untagged, row);$nl}"
    "pass void View::logOff(const Row& row)$nl{$nl    const MessageDispatcher::SharedDeadline deadline;$nl    sendRequest(common::InsertDictionary, common::Untagged, row);$nl    sendRequest(common::TerminateUserSession, common::Untagged, row);$nl}"
)
wanted check-action-deadlines && for entry in "${deadlines[@]}"; do
    expected=${entry%% *}
    content=${entry#* }
    new_tree deadlines
    mkdir -p "$tree/library/gui" "$tree/product/client"
    printf '%s\n' "$content" >"$tree/product/client/a.cpp"
    plant "$expected" "$tree" "$content"
done
wanted check-action-deadlines && judge_planted check-action-deadlines

# Lines on a window's status bar, in one source: <fail|pass> <content>.
failure_lines=(
    "fail void View::listed(const Result& reply)$nl{$nl    statusBar()->showMessage(reply.failureText());$nl}"
    "fail class View$nl{$nl    StandingStatusMessage* const m_line;$nl};${nl}void View::listed(const Result& reply)$nl{$nl    m_line->show(reply.failureText());$nl}"
    "fail void Part::listed(const Result& reply)$nl{$nl    m_window.statusBar()->showMessage(reply.failureText(), 2000);$nl}"
    "pass void View::listed(const Result& reply)$nl{$nl    showFailureLine(QString(), reply.failureText());$nl}"
    "pass void Part::listed(const Result& reply)$nl{$nl    m_window.tellOutcome(reply.verdict());$nl}"
    "pass void View::listed(const Result& reply)$nl{$nl    // statusBar()->showMessage(reply.failureText());$nl    m_dialog->show();$nl}"
)
wanted check-failure-lines && for entry in "${failure_lines[@]}"; do
    expected=${entry%% *}
    content=${entry#* }
    new_tree lines
    mkdir -p "$tree/library" "$tree/product/client"
    printf '%s\n' "$content" >"$tree/product/client/a.cpp"
    plant "$expected" "$tree" "$content"
done
# An allowance names its function and the words of its line: a line beside
# it in the same function or file is judged on its own.
# <fail|pass> <file>|<content>
editor_start="AbstractTextEditor::AbstractTextEditor(AbstractTextEditorView* view)$nl    : AbstractTextReader(view)$nl{$nl"
plain_notice="    connect(m_steps, &PasteSteps::insertingPlainText, this,$nl            [this] { m_view->statusBar()->showMessage(tr(\"PastedAsPlainText\"), Shown); });$nl    connect(m_steps, &PasteSteps::refused, this,$nl            [this] { m_view->showFailureLine(QString(), tr(\"PasteTooCostly\")); });$nl"
failure_sites=(
    "fail library/gui/richtext/abstracttexteditor.cpp|$editor_start$plain_notice    connect(m_steps, &PasteSteps::refused, this,$nl            [this] { m_view->statusBar()->showMessage(tr(\"NothingPasted\"), Shown); });$nl}"
    "pass library/gui/richtext/abstracttexteditor.cpp|$editor_start$plain_notice}"
    "fail library/gui/richtext/abstracttexteditor.cpp|$editor_start$plain_notice}${nl}void AbstractTextEditor::pasteRefused()$nl{$nl    m_view->statusBar()->showMessage(tr(\"NothingPasted\"), Shown);$nl}"
    "fail library/gui/framework/usegate.cpp|void UseGate::refused(const Verdict& verdict)$nl{$nl    m_window.statusBar()->showMessage(verdict.why);$nl}"
    "fail product/client/a.cpp|void View::listed(const Result& reply)$nl{$nl    auto* line = findChild<StandingStatusMessage*>();$nl    line->show(reply.failureText());$nl}"
    "fail product/client/a.cpp|void View::listed(const Result& reply)$nl{$nl    statusBar()$nl        ->showMessage(reply.failureText());$nl}"
    "pass product/client/a.cpp|void View::listed(const Result& reply)$nl{$nl    /* statusBar()->showMessage(reply.failureText());$nl       m_line->show(text); */$nl    showFailureLine(QString(), reply.failureText());$nl}"
    "pass product/client/a.cpp|void View::listed(const Result& reply)$nl{$nl    log(\"statusBar()->showMessage(reply.failureText());\");$nl}"
)
wanted check-failure-lines && for entry in "${failure_sites[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    file=${entry%%|*}
    new_tree lines
    mkdir -p "$tree/library" "$tree/product/client" "$tree/${file%/*}"
    printf '%s\n' "${entry#*|}" >"$tree/$file"
    plant "$expected" "$tree" "$entry"
done
wanted check-failure-lines && judge_planted check-failure-lines

# A write's not-done texts: <fail|pass> <translations> | <source>.
ts_of() {
    local messages=$1
    printf '<?xml version="1.0" encoding="utf-8"?>\n<TS version="2.1"><context><name>View</name>%s</context></TS>\n' \
        "$messages"
}
message_of() { printf '<message><source>%s</source><translation>%s</translation></message>' "$1" "$2"; }
wanted check-unconfirmed-texts && not_saved=$(message_of KeyNotSaved "The key of %1 was not saved.")
wanted check-unconfirmed-texts && may_not_be_saved=$(message_of KeyMayNotBeSaved "The key of %1 may not have been saved.")
wanted check-unconfirmed-texts && unconfirmed_texts=(
    "fail $not_saved | "
    "fail $(message_of KeysNotCreated "The keys could not be created for: %1") | "
    "fail $(message_of ChangesNotSaved "The changes to %1 were not saved.") | "
    "fail $not_saved$may_not_be_saved | QString text = Tr(\"KeyNotSaved\");"
    "pass $not_saved$may_not_be_saved | "
    "pass $not_saved$may_not_be_saved | ChangeNotDone what{Tr(\"KeyNotSaved\"), Tr(\"KeyMayNotBeSaved\")};"
    "pass $(message_of KeysNotCreated "The keys could not be created for: %1")$(message_of KeysMayNotBeCreated "The keys may not have been created for: %1") | "
    "pass $(message_of DocumentNotOpened "The document %1 was not opened.") | "
    "pass $(message_of AddresseesNotChanged "The addressees of %1 were not changed.") | "
)
wanted check-unconfirmed-texts && for entry in "${unconfirmed_texts[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    new_tree texts
    mkdir -p "$tree/resources/translations" "$tree/library" "$tree/product"
    ts_of "${entry% | *}" >"$tree/resources/translations/view_en.ts"
    printf '%s\n' "${entry#* | }" >"$tree/product/a.cpp"
    plant "$expected" "$tree" "$entry"
done
wanted check-unconfirmed-texts && judge_planted check-unconfirmed-texts

# A `using namespace` in a source of a unity batch: <fail|pass> <batched|alone> <source>.
unity_batches=(
    "fail batched using namespace browser;"
    "fail batched namespace { using namespace browser; }"
    "fail batched namespace a::b { using namespace browser; }"
    "fail batched extern \"C\" { using namespace browser; }"
    "fail batched namespace {$nl$nl  using$nl  namespace browser;$nl}"
    "pass batched void f() { using namespace browser; }"
    "pass batched namespace { struct A { void f() { using namespace browser; } }; }"
    "pass batched using browser::Tr; // using namespace browser;"
    "pass batched const char* Text = \"using namespace browser;\";"
    "pass alone using namespace browser;"
)
wanted check-unity-batches && for entry in "${unity_batches[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    joins=${entry%% *}
    content=${entry#* }
    new_tree unity
    mkdir -p "$tree/build/t.dir/Unity"
    : >"$tree/build/CMakeCache.txt"
    printf '%s\n' "$content" >"$tree/planted.cpp"
    printf 'int clean();\n' >"$tree/clean.cpp"
    {
        echo "/* generated by CMake */"
        echo "#include \"$tree/clean.cpp\""
        if [[ $joins == batched ]]; then echo "#include \"$tree/planted.cpp\""; fi
    } >"$tree/build/t.dir/Unity/unity_0_cxx.cxx"
    plant "$expected" "$tree/build" "($joins): $content"
done

# A source that leans on a name an earlier source of its batch brought in:
# <fail|pass> <the later source>; the earlier one writes `using a::Name;`.
unity_leans=(
    "fail int f() { return Name(); }"
    "fail namespace { int f() { return Name() + 1; } }"
    "pass using a::Name;${nl}int f() { return Name(); }"
    "pass int f() { return a::Name(); }"
    "pass int f() { return 1; } // Name()"
    "pass namespace b { int Name(); }${nl}int f() { return b::Name(); }"
)
wanted check-unity-batches && for entry in "${unity_leans[@]}"; do
    expected=${entry%% *}
    content=${entry#* }
    new_tree leans
    mkdir -p "$tree/build/t.dir/Unity"
    : >"$tree/build/CMakeCache.txt"
    printf 'namespace a {\nint Name();\n}\n' >"$tree/a.h"
    printf '#include "a.h"\nusing a::Name;\nint g() { return Name(); }\n' >"$tree/first.cpp"
    printf '#include "a.h"\n%s\n' "$content" >"$tree/later.cpp"
    unity="$tree/build/t.dir/Unity/unity_0_cxx.cxx"
    printf '#include "%s"\n#include "%s"\n' "$tree/first.cpp" "$tree/later.cpp" >"$unity"
    printf '[{"directory": "%s", "command": "c++ -std=c++17 -o t.o -c %s", "file": "%s"}]\n' \
        "$tree/build" "$unity" "$unity" >"$tree/build/compile_commands.json"
    plant "$expected" "$tree/build" "the later source: $content"
done
wanted check-unity-batches && judge_planted check-unity-batches

# Include loops: <fail|pass> then files, each <path>=<include>, split by " | ".
include_loops=(
    "fail library/gui/a/window.cpp=library/gui/a/part.h | library/gui/a/part.cpp=library/gui/a/window.h"
    "fail library/gui/a/window.h=library/gui/a/part.h | library/gui/a/part.h=library/gui/a/window.h"
    "fail product/a/window.cpp=product/a/page.h | product/a/page.cpp=product/a/summary.h | product/a/summary.cpp=product/a/window.h"
    "fail library/core/lib/timezone.cpp=library/core/lib/i18n.h | library/core/lib/i18n.cpp=library/core/lib/timezone.h"
    "fail library/a/x.cpp=library/a/y.h | library/a/y.cpp=library/./a/x.h"
    "fail tests/a/fixture.cpp=tests/a/helper.h | tests/a/helper.cpp=tests/a/fixture.h"
    "pass library/gui/a/window.cpp=library/gui/a/part.h | library/gui/a/part.cpp=library/gui/a/model.h"
    "pass library/gui/a/window.cpp=library/gui/a/window.h | library/gui/a/window.h=library/gui/a/part.h"
)
wanted check-include-loops && for entry in "${include_loops[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    planted=$entry
    new_tree loops
    while [[ -n $entry ]]; do
        file=${entry%% | *}
        [[ $entry == *" | "* ]] && entry=${entry#* | } || entry=
        path=${file%%=*}
        mkdir -p "$tree/${path%/*}"
        printf '#include "%s"\n' "${file#*=}" >>"$tree/${file%%=*}"
    done
    plant "$expected" "$tree" "$planted"
done
wanted check-include-loops && judge_planted check-include-loops

# Searches of a text from a position: <fail|pass> <file>|<content>.
text_scans=(
    "fail library/gui/richtext/a.cpp|int A(const QString& t, int at) { return t.indexOf('<', at); }"
    "fail product/client/view/messages/a.cpp|const int end = page->indexOf(QLatin1String(\"-->\"), from + 4);"
    "fail library/gui/a.cpp|const auto n = text.rfind(\",\", Last(text, 3));"
    "fail library/gui/a.h|inline int B(const QString& t, int at) { return t.lastIndexOf(QChar('>'), at); }"
    "pass library/gui/richtext/a.cpp|int A(const QString& t) { return t.indexOf('<'); }"
    "pass library/gui/a.cpp|// return t.indexOf('<', at);"
    "pass library/gui/a.cpp|const QString s = QStringLiteral(\"t.indexOf('<', at)\");"
    "pass product/testserver/a.cpp|const auto n = s.find(',', 3);"
    "pass library/gui/a.cpp|const auto it = m.find(Key(a, b));"
    "fail library/gui/richtext/a.cpp|const auto m = Next.match(html, after, QRegularExpression::NormalMatch);"
    "fail library/gui/a.cpp|for (auto it = Tag.globalMatch(page, from); it.hasNext();) {}"
    "pass library/gui/a.cpp|const QRegularExpressionMatch m = Style.match(attributes);"
)
wanted check-text-scans && for entry in "${text_scans[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    file=${entry%%|*}
    new_tree scans
    mkdir -p "$tree/library" "$tree/product" "$tree/${file%/*}"
    printf '%s\n' "${entry#*|}" >"$tree/$file"
    plant "$expected" "$tree" "$entry"
done
wanted check-text-scans && judge_planted check-text-scans

# Reads of a display mark's join or list, read as the compiler reads them:
# <fail|pass> <file>|<content>, or, for a header of the tree and a source that
# includes it, <fail|pass> <header>|<content>|<source>|<content>. Each tree
# holds the enumerations of the kinds (runmark.h), a reader (markjoins.h) and
# a displaymarks.cpp that defines the marks' names and their writers
# (in_marks), which a row's own files take the place of; a planted
# displaymarks.cpp defines them before its own lines.
marks_kinds="#pragma once${nl}namespace displaymarks {${nl}enum class JoinMark { None, Joins, Line, BeforeNext, Table, Cell, Frames, NoWords };${nl}"
marks_kinds+="enum class ItemMark { None, Numbered, GoesOn };${nl}struct RunMark { JoinMark join = JoinMark::None; ItemMark item = ItemMark::None; };${nl}}${nl}"
marks_head="#include <QString>${nl}#include <QStringView>${nl}#include <utility>${nl}#include \"library/gui/proof/runmark.h\"${nl}"
marks_names="namespace displaymarks {${nl}namespace {${nl}const QString Prefix = QStringLiteral(\"~shown:\");${nl}const QString AddedName = QStringLiteral(\"added\");${nl}"
for name in Join Line BeforeNext Table Cell Frames NoWords ItemNumbered ItemGoesOn On; do
    marks_names+="const QString ${name}Name = QStringLiteral(\"${name,,}\");${nl}"
done
marks_names+="enum class Parted { Space, Line };${nl}QString Named(QStringView text, const QString& name, const QString& next) { return name + next + text.toString(); }${nl}}${nl}"
# Each writer, of a signature no row's own takes.
for writer in Join:Join LineAfter:Line BeforeNext:BeforeNext TableGoesOn:Table CellGoesOn:Cell FramesGoOn:Frames \
    NoWords:NoWords ItemNumber:ItemNumbered ListGoesOn:ItemGoesOn ListGoesOnBeforeTable:ItemGoesOn \
    CellAndListGoOn:CellAndList; do
    marks_names+="QString ${writer%%:*}(int, const char*) { return ${writer#*:}Name; }${nl}"
done
marks_names=${marks_names/"return ItemNumberedName;"/"return ItemNumberedName + ItemGoesOnName;"}
marks_names=${marks_names/"return CellAndListName;"/"return CellName + ItemGoesOnName;"}
in_marks() { printf '%s%s%s\n}' "$marks_head" "$marks_names" "${1//'${nl}'/$nl}"; }
in_table() { in_marks "RunMark MarkOfRun(const QString& name)${nl}{${nl}    RunMark mark;${nl}    $1${nl}    for (const auto& [joinName, kind] : k) {${nl}        if (name == joinName) {${nl}            mark.${2:-join} = kind;${nl}        }${nl}    }${nl}    return mark;${nl}}"; }
marks=library/gui/proof/displaymarks.cpp
wanted check-mark-readers && mark_readers=(
    "fail $marks|$(in_marks 'bool A(const QString& mark) { return mark == CellName; }')"
    "fail $marks|$(in_marks 'QString FirstMarkOf(int block);${nl}bool GoesOn(int block) { return FirstMarkOf(block) == TableName; }')"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}using displaymarks::RunMark;${nl}bool A(const RunMark& m) { return m.join == displaymarks::JoinMark::Cell; }"
    "fail $marks|$(in_marks 'void A(const RunMark& mark) { switch (mark.join) { case JoinMark::Frames: break; default: break; } }')"
    "fail product/client/view/messages/a.cpp|${marks_head}using displaymarks::JoinMark;${nl}void A(const displaymarks::RunMark& mark) { if (mark.join == JoinMark::Table) { return; } }"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}using displaymarks::RunMark;${nl}inline bool A(const RunMark& m) { return m.join == displaymarks::JoinMark::Cell; }${nl}}"
    # A displaymarks.cpp that holds one name alone: the other rows' names and
    # every writer are gone (below). The definitions of the names read none.
    "fail $marks|${marks_head}namespace displaymarks {${nl}namespace {${nl}const QString CellName = QStringLiteral(\"cell\");${nl}}${nl}}"
    "pass $marks|$(in_marks '')"
    "pass $marks|$(in_table 'const std::pair<const QString&, JoinMark> k[] = {{CellName, JoinMark::Cell}, {FramesName, JoinMark::Frames}};')"
    "fail $marks|$(in_table 'const std::pair<const QString&, JoinMark> k[] = {{CellName, JoinMark::Table}};')"
    "pass $marks|$(in_marks 'QString CellGoesOn() { return Named(QStringView(u"\u200B"), CellName, CellName); }')"
    "pass $marks|$(in_marks '// a mark == CellName would read it by its name, and JoinMark::Cell its kind')"
    "pass $marks|$(in_marks 'const QString s = QStringLiteral("JoinMark::Cell CellName");')"
    "fail $marks|$(in_marks 'QString Join(Parted l) { return Named(QStringView(u"x"), CellName, CellName); }')"
    "fail $marks|$(in_marks 'bool A(const QString& mark) { return mark.startsWith(ItemGoesOnName); }')"
    "fail $marks|$(in_marks 'QString FirstMarkOf(int block);${nl}bool Numbered(int block) { return FirstMarkOf(block).startsWith(ItemNumberedName); }')"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return m.item == displaymarks::ItemMark::GoesOn; }"
    "fail library/gui/proof/listjoinwalk.h|${marks_head}inline bool A(const displaymarks::RunMark& m) { return m.item == displaymarks::ItemMark::Numbered; }"
    "fail $marks|$(in_table 'const std::pair<const QString&, ItemMark> k[] = {{ItemNumberedName, ItemMark::GoesOn}};' item)"
    "fail $marks|$(in_marks 'QString ItemNumber() { return QString(); }${nl}bool B(const QString& n) { return n == ItemGoesOnName; }')"
    "pass library/gui/proof/markjoins.h|${marks_head}inline bool A(const displaymarks::RunMark& m) { return m.item == displaymarks::ItemMark::GoesOn; }"
    "fail $marks|${marks_head}namespace displaymarks {${nl}namespace {${nl}const QString ItemGoesOnName = QStringLiteral(\"item:c:\");${nl}}${nl}}"
    "pass $marks|$(in_table 'const std::pair<const QString&, ItemMark> k[] = {{ItemNumberedName, ItemMark::Numbered}, {ItemGoesOnName, ItemMark::GoesOn}};' item)"
    "pass $marks|$(in_marks 'QString ItemNumber(QStringView m, bool c, const char* style) { return Named(m, (c ? ItemGoesOnName : ItemNumberedName) + QLatin1String(style), AddedName); }')"
    "pass $marks|$(in_marks 'QString ListGoesOn() { return QStringLiteral("<a name=\"%1%2%3\"></a>").arg(Prefix, OnName, ItemGoesOnName); }')"
    # A kind however it is spelt: brought in by `using enum`, through an
    # alias of its enumeration or of its namespace, or a macro.
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}bool A(const displaymarks::RunMark& m)${nl}{${nl}    using enum displaymarks::JoinMark;${nl}    return m.join == Table;${nl}}"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}using J = displaymarks::JoinMark;${nl}bool A(const displaymarks::RunMark& m) { return m.join == J::Cell; }"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}bool A(const displaymarks::RunMark& m)${nl}{${nl}    using displaymarks::ItemMark::Numbered;${nl}    return m.item == Numbered;${nl}}"
    "fail product/client/view/messages/a.cpp|${marks_head}namespace dm = displaymarks;${nl}bool A(const dm::RunMark& m) { return m.join == dm::JoinMark::Frames; }"
    "fail product/client/view/messages/a.cpp|${marks_head}#define GOES_ON(m) ((m).item == displaymarks::ItemMark::GoesOn)${nl}bool A(const displaymarks::RunMark& m) { return GOES_ON(m); }"
    # MarkOfRun's table is the array MarkOfRun declares, not braces that
    # look like it elsewhere.
    "fail $marks|$(in_marks 'const std::pair<const QString&, JoinMark> k[] = {{CellName, JoinMark::Cell}};')"
    "fail $marks|$(in_table 'const std::pair<const QString&, JoinMark> k[] = {{CellName, JoinMark::Cell}};${nl}    mark.join = JoinMark::Table;')"
    # A name reached through a reference, a `using`, a macro, or in a writer
    # of the same name in another namespace.
    "fail $marks|$(in_marks 'const QString& Cut = CellName;${nl}bool A(const QString& mark) { return mark == Cut; }')"
    "fail $marks|$(in_marks 'namespace roads {${nl}using displaymarks::TableName;${nl}bool A(const QString& mark) { return mark == TableName; }${nl}}')"
    "fail $marks|$(in_marks '#define CELL_NAME CellName${nl}bool A(const QString& mark) { return mark == CELL_NAME; }')"
    "fail $marks|$(in_marks 'namespace roads {${nl}QString TableGoesOn() { return Named(QStringView(u"x"), TableName, TableName); }${nl}}')"
    # What only shares a spelling: another enumeration's Table, a variable
    # or a parameter called JoinName.
    "pass product/client/view/messages/a.cpp|${marks_head}namespace layout { enum class JoinMark { Table, Cell }; }${nl}bool A(layout::JoinMark k) { return k == layout::JoinMark::Table; }"
    "pass library/gui/richtext/selectionsnapshot.cpp|${marks_head}bool A(const QString& mark)${nl}{${nl}    const QString JoinName = QStringLiteral(\"join\");${nl}    return mark == JoinName;${nl}}"
    "pass $marks|$(in_marks 'bool A(const QString& mark, const QString& CellName) { return mark == CellName; }')"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}inline bool A(const displaymarks::RunMark& m)${nl}{${nl}    using enum displaymarks::JoinMark;${nl}    return m.join == Table ? true : m.join == Cell;${nl}}${nl}}"
    # A header of the tree is judged where it stands, within a source that
    # includes it: a kind read in it, or through an alias or a macro that it
    # defines and the source uses.
    "fail library/gui/proof/listjoinwalk.h|${marks_head}inline bool A(const displaymarks::RunMark& m) { return m.join == displaymarks::JoinMark::Cell; }|library/gui/proof/listjoinwalk.cpp|#include \"library/gui/proof/listjoinwalk.h\""
    "fail library/gui/richtext/kinds.h|${marks_head}using J = displaymarks::JoinMark;${nl}#define FRAMES J::Frames|product/client/view/messages/a.cpp|#include \"library/gui/richtext/kinds.h\"${nl}bool A(const displaymarks::RunMark& m) { return m.join == FRAMES; }"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}inline bool GoesOn(const displaymarks::RunMark& m) { return m.item == displaymarks::ItemMark::GoesOn; }${nl}}|library/gui/richtext/selectionsnapshot.cpp|#include \"library/gui/proof/markjoins.h\"${nl}bool A(const displaymarks::RunMark& m) { return markjoins::GoesOn(m); }"
)
wanted check-mark-readers && mark_readers+=(
    # A row of the check's table that guards nothing: its writer or its name
    # renamed, its enumerator renamed, or an enumerator with no row.
    "fail $marks|$(m=$(in_marks ''); printf '%s' "${m/"CellGoesOn(int, const char*) { return CellName; }"/"CellsGoOn() { return {}; }"}")"
    "fail $marks|$(m=$(in_marks ''); printf '%s' "${m//ItemGoesOnName/ItemContinuesName}")"
    "fail $marks|$(m=$(in_marks ''); printf '%s' "${m//FramesName/FramedName}")"
    "fail library/gui/proof/runmark.h|${marks_kinds/NoWords \}/NoWords, Seam \}}"
    "fail library/gui/proof/runmark.h|${marks_kinds/Numbered,/Counted,}"
    "pass library/gui/proof/runmark.h|${marks_kinds}"
    # A kind made from its number, or a number from a kind, reads the kind
    # without naming it: a cast of any spelling, braces, a pointer.
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}displaymarks::JoinMark A() { return static_cast<displaymarks::JoinMark>(4); }"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return m.join == (displaymarks::JoinMark)4; }"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return m.join == displaymarks::JoinMark{4}; }"
    "fail product/client/view/messages/a.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return static_cast<int>(m.join) == 4; }"
    "fail product/client/view/messages/a.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return int(m.item) == 2 ? true : m.item == displaymarks::ItemMark(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}using J = displaymarks::JoinMark;${nl}bool A(const displaymarks::RunMark& m)${nl}{${nl}    const J cut{5};${nl}    return m.join == cut;${nl}}"
    "fail product/client/view/messages/a.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return *reinterpret_cast<const int*>(&m.join) == 4; }"
    "fail library/gui/proof/listjoinwalk.h|${marks_head}#define KIND(m) static_cast<unsigned>((m).item)${nl}inline bool A(const displaymarks::RunMark& m) { return KIND(m) == 1u; }"
    "fail $marks|$(in_marks 'bool A(const RunMark& mark) { return static_cast<int>(mark.item) == 2; }')"
    # A function template that makes the number, or the kind, in its body.
    "fail product/client/view/messages/a.cpp|${marks_head}bool A(const displaymarks::RunMark& m) { return qToUnderlying(m.join) == 4; }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T>${nl}T Of(int n) { return static_cast<T>(n); }${nl}bool A(const displaymarks::RunMark& m) { return m.item == Of<displaymarks::ItemMark>(2); }"
    "pass library/gui/proof/markjoins.h|${marks_head}inline int A(const displaymarks::RunMark& m) { return qToUnderlying(m.item); }"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <algorithm>${nl}#include <QList>${nl}displaymarks::JoinMark A(const QList<displaymarks::JoinMark>& l) { return l.indexOf(displaymarks::JoinMark::None) > 0 ? std::max(l.front(), l.back()) : l.front(); }"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}inline bool A(const displaymarks::RunMark& m) { return static_cast<int>(m.join) == 4 ? true : m.item == displaymarks::ItemMark{2}; }${nl}}"
    "pass $marks|$(in_table 'const std::pair<const QString&, JoinMark> k[] = {{CellName, JoinMark::Cell}};${nl}    mark.item = static_cast<ItemMark>(name.size() % 3);')"
    # What converts no kind: another enumeration's, a kind cast to its own
    # type, a number, braces of a mark that hold kinds.
    "pass product/client/view/messages/a.cpp|${marks_head}namespace layout { enum class JoinMark { Table, Cell }; }${nl}int A(layout::JoinMark k) { return static_cast<int>(k) + int(layout::JoinMark{1}); }"
    "pass product/client/view/messages/a.cpp|${marks_head}displaymarks::JoinMark A(const displaymarks::RunMark& m) { return static_cast<displaymarks::JoinMark>(m.join); }"
    "pass library/gui/richtext/selectionsnapshot.cpp|${marks_head}int A(double d) { return static_cast<int>(d) + int{2}; }"
    "pass library/gui/richtext/selectionsnapshot.cpp|${marks_head}displaymarks::RunMark A() { return displaymarks::RunMark{displaymarks::JoinMark::None}; }"
    # A kind read by its bytes or its number with no cast where it stands:
    # copied into a number, held in a union, kept in a value holder, or seen
    # as the parameter of a template of the tree.
    "fail product/client/view/messages/a.cpp|${marks_head}#include <cstring>${nl}int A(const displaymarks::RunMark& m) { int n = 0; std::memcpy(&n, &m.join, sizeof n); return n; }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <cstring>${nl}displaymarks::JoinMark A(int n) { displaymarks::JoinMark k; memcpy(&k, &n, sizeof k); return k; }"
    "fail product/client/view/messages/a.cpp|${marks_head}union Bytes { displaymarks::JoinMark kind; int number; };${nl}int A(const displaymarks::RunMark& m) { Bytes b{m.join}; return b.number; }"
    "fail product/client/view/messages/a.cpp|${marks_head}struct Held { union { displaymarks::ItemMark kinds[2]; short numbers[2]; }; };${nl}int A(const Held& h) { return h.numbers[0]; }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <QVariant>${nl}int A(const displaymarks::RunMark& m) { return QVariant::fromValue(m.join).toInt(); }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <QVariant>${nl}displaymarks::JoinMark A(const QVariant& v) { return v.value<displaymarks::JoinMark>(); }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <QVariant>${nl}displaymarks::ItemMark A(const QVariant& v) { return qvariant_cast<displaymarks::ItemMark>(v); }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <any>${nl}std::any A(const displaymarks::RunMark& m) { return std::any(m.item); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> struct Of { static int number(T t) { return static_cast<int>(t); } };${nl}int A(const displaymarks::RunMark& m) { return Of<displaymarks::JoinMark>::number(m.join); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> struct Held { T t; int number() const { return static_cast<int>(t); } };${nl}int A(const displaymarks::RunMark& m) { return Held<displaymarks::ItemMark>{m.item}.number(); }"
    "fail product/client/view/messages/a.cpp|${marks_head}struct Of { template <typename T> static int number(T t) { return static_cast<int>(t); } };${nl}int A(const displaymarks::RunMark& m) { return Of::number(m.join); }"
    "fail library/gui/richtext/kinds.h|${marks_head}template <typename T> int Number(int n) { return n + static_cast<int>(T{}); }|product/client/view/messages/a.cpp|#include \"library/gui/richtext/kinds.h\"${nl}int A() { return Number<displaymarks::JoinMark>(1); }"
    # A member function template given a kind only as its explicit
    # argument (of a class, of a class template, a static member, through an
    # alias or a pointer), and a pack of a function template that holds one.
    "fail product/client/view/messages/a.cpp|${marks_head}struct Holder { template <typename T> int put(int n) const { return n + static_cast<int>(T{}); } };${nl}int A(const Holder& holder) { return holder.template put<displaymarks::JoinMark>(4); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename U> struct Box { template <typename T> bool is(U n) const { return static_cast<T>(n) == T{}; } };${nl}using J = displaymarks::JoinMark;${nl}bool A(const Box<int>& b) { return b.is<J>(4); }"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}struct Of { template <typename T> static int take(int n) { return n + static_cast<int>(T{}); } };${nl}int A() { return Of::take<displaymarks::ItemMark>(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}struct Holder { template <typename T> int at(const void* p) const { return static_cast<int>(*static_cast<T>(p)); } };${nl}int A(const Holder* h, const void* p) { return h->at<const displaymarks::JoinMark*>(p); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> bool Any(T... t) { return (true && ... && (static_cast<int>(t) != 2)); }${nl}bool A(const displaymarks::RunMark& m) { return Any(1, m.item); }"
    # A pack given only between the brackets of the call, whose types
    # libclang does not tell: the kinds are those written there.
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A() { return Count<displaymarks::JoinMark, int>(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}struct Holder { template <typename U, typename... T> int put(U n) const { return n + sizeof...(T); } };${nl}using I = displaymarks::ItemMark;${nl}int A(const Holder& h) { return h.put<int, double, const I*>(2); }"
    # A kind written in a pack's brackets through what stands for it: decltype
    # of a kind, an alias (of a kind, of its decltype, a member's), an alias
    # template or a template's member given it; and a template of the tree
    # made over a kind where it is named without a call (its address taken).
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A(const displaymarks::RunMark& m) { return Count<decltype(m.join), int>(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A(const displaymarks::RunMark& m) { return Count<int, decltype((m.item))>(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A(const displaymarks::RunMark& m)${nl}{${nl}    using K = decltype(m.join);${nl}    return Count<K, int>(1);${nl}}"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}struct Types { using Kind = displaymarks::JoinMark; };${nl}int A() { return Count<Types::Kind, int>(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}template <typename T> using Same = T;${nl}int A() { return Count<Same<displaymarks::ItemMark>>(2); }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <type_traits>${nl}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A() { return Count<std::remove_cv_t<const displaymarks::JoinMark>, int>(1); }"
    "fail product/client/view/messages/a.cpp|${marks_head}#include <type_traits>${nl}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A(const displaymarks::RunMark& m) { return Count<typename std::remove_reference<decltype(m.item)>::type>(3); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> int A(const T& t, const displaymarks::RunMark& m) { return t.template read<decltype(m.join)>(); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> using Same = T;${nl}template <typename T> int A(const T& t) { return t.template read<Same<displaymarks::ItemMark>>(); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A()${nl}{${nl}    auto* count = &Count<displaymarks::JoinMark, int>;${nl}    return count(1);${nl}}"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> int Of(int n) { return n + static_cast<int>(T{}); }${nl}int A()${nl}{${nl}    int (*of)(int) = Of<displaymarks::ItemMark>;${nl}    return of(2);${nl}}"
    "fail product/client/view/messages/a.cpp|${marks_head}struct Holder { template <typename T> int put(int n) const { return n + static_cast<int>(T{}); } };${nl}int A(const Holder& h)${nl}{${nl}    int (Holder::*put)(int) const = &Holder::put<displaymarks::JoinMark>;${nl}    return (h.*put)(1);${nl}}"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <type_traits>${nl}#include <vector>${nl}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}int A(const displaymarks::RunMark& m) { return Count<decltype(m), int>(1) + Count<decltype(m.join == m.join)>(2) + Count<std::vector<decltype(m.join)>>(3) + Count<std::remove_cv_t<const displaymarks::RunMark>>(4); }"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <vector>${nl}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}template <typename T> using Same = T;${nl}int A(const displaymarks::RunMark& m)${nl}{${nl}    auto* count = &Count<int, Same<displaymarks::RunMark>, std::vector<displaymarks::JoinMark>>;${nl}    return count(1) + Count<typename std::vector<decltype(m.item)>::size_type>(2);${nl}}"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}template <typename... T> int Count(int n) { return n + (0 + ... + static_cast<int>(T{})); }${nl}inline int A(const displaymarks::RunMark& m)${nl}{${nl}    auto* count = &Count<displaymarks::JoinMark, int>;${nl}    return count(1) + Count<decltype(m.item)>(2);${nl}}${nl}}"
    # A call on an object whose type waits for the template's, or of a name
    # it resolves only then: the callee is not seen, so a kind written
    # between its brackets, or given to it, is refused.
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> int A(const T& t) { return t.template read<displaymarks::JoinMark>(); }"
    "fail library/gui/richtext/selectionsnapshot.cpp|${marks_head}using J = displaymarks::JoinMark;${nl}template <typename T> struct Shown { T t; int number() const { return t.template read<J>() + 1; } };"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> struct Box { template <typename U> int read() const { return sizeof(U); } };${nl}template <typename T> int A(const Box<T>& b) { return b.template read<const displaymarks::ItemMark&>(); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename... T> int Count(int n) { return n + sizeof...(T); }${nl}template <typename T> int A(T n) { return Count<T, displaymarks::JoinMark>(n); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> int A(const T& t, const displaymarks::RunMark& m) { return t.put(m.join); }"
    "fail product/client/view/messages/a.cpp|${marks_head}template <typename T> bool A(const T& t, const displaymarks::RunMark& m) { return t.first().join == m.join; }"
    # What reads no kind: a mark copied whole, a union or a holder of other
    # types, a template of the tree over a mark, one outside the tree over a
    # kind, and each in the file that reads the kind.
    "pass product/client/view/messages/a.cpp|${marks_head}#include <cstring>${nl}displaymarks::RunMark A(const displaymarks::RunMark& m) { displaymarks::RunMark c; std::memcpy(&c, &m, sizeof c); return c; }"
    "pass product/client/view/messages/a.cpp|${marks_head}union Bytes { float f; int number; };${nl}int A(float f) { Bytes b{f}; return b.number; }"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <QVariant>${nl}namespace layout { enum class JoinMark { Table }; }${nl}int A() { return QVariant::fromValue(layout::JoinMark::Table).toInt(); }"
    "pass product/client/view/messages/a.cpp|${marks_head}template <typename T> struct Box { T t; T get() const { return t; } };${nl}displaymarks::RunMark A(const Box<displaymarks::RunMark>& b) { return b.get(); }"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <vector>${nl}bool A(const std::vector<displaymarks::JoinMark>& l) { return !l.empty() && l.back() == l.front(); }"
    "pass library/gui/proof/markjoins.h|${marks_head}#include <QVariant>${nl}namespace markjoins {${nl}template <typename T> struct Of { static int number(T t) { return static_cast<int>(t); } };${nl}union Bytes { displaymarks::JoinMark kind; int number; };${nl}inline int A(const displaymarks::RunMark& m) { return Of<displaymarks::JoinMark>::number(m.join) + QVariant::fromValue(m.item).toInt(); }${nl}}"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}struct Holder { template <typename T> int put(int n) const { return n + static_cast<int>(T{}); } };${nl}template <typename U> struct Box { template <typename T> static int take(U n) { return n + static_cast<int>(T{}); } };${nl}using I = displaymarks::ItemMark;${nl}inline int A(const Holder& h) { return h.template put<displaymarks::JoinMark>(1) + Box<int>::take<I>(2); }${nl}}"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <vector>${nl}namespace layout { enum class JoinMark { Table }; }${nl}struct Holder { template <typename T> int put(int n) const { return n + static_cast<int>(sizeof(T)); } };${nl}int A(const Holder& h) { return h.put<int>(1) + h.put<displaymarks::RunMark>(2) + h.put<layout::JoinMark>(3) + h.put<std::vector<displaymarks::JoinMark>>(4); }"
    "pass product/client/view/messages/a.cpp|${marks_head}struct Of { template <typename T> static int number(displaymarks::JoinMark k, T t) { return k == displaymarks::JoinMark::None ? 0 : static_cast<int>(t); } };${nl}int A(const displaymarks::RunMark& m) { return Of::number(m.join, 2.0); }"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <vector>${nl}template <typename... T> int Count(int n) { return n + sizeof...(T); }${nl}int A() { return Count<int, displaymarks::RunMark>(1) + Count<std::vector<displaymarks::JoinMark>>(2) + Count<>(3); }"
    "pass product/client/view/messages/a.cpp|${marks_head}#include <vector>${nl}template <typename T> int A(const T& t, const displaymarks::RunMark& m) { return t.template read<int>() + t.template read<std::vector<displaymarks::ItemMark>>() + t.put(m) + t.size(); }"
    "pass product/client/view/messages/a.cpp|${marks_head}template <typename T> bool A(const T& t, const displaymarks::RunMark& m, const displaymarks::RunMark& n) { return t.first() == 2 && m.join == n.join; }"
    "pass library/gui/proof/markjoins.h|${marks_head}namespace markjoins {${nl}template <typename... T> int Count(int n) { return n + sizeof...(T); }${nl}template <typename T> int A(const T& t, const displaymarks::RunMark& m) { return t.template read<displaymarks::JoinMark>() + t.put(m.item) + Count<displaymarks::ItemMark, int>(1); }${nl}}"
)
wanted check-mark-readers && for entry in "${mark_readers[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    new_tree marks
    mkdir -p "$tree/library/gui/proof" "$tree/product"
    printf '%s' "$marks_kinds" >"$tree/library/gui/proof/runmark.h"
    printf '#pragma once\n' >"$tree/library/gui/proof/markjoins.h"
    in_marks '' >"$tree/$marks"
    rest=$entry
    while [[ -n $rest ]]; do
        file=${rest%%|*}
        rest=${rest#*|}
        mkdir -p "$tree/${file%/*}"
        printf '%s\n' "${rest%%|*}" >"$tree/$file"
        [[ $rest == *"|"* ]] && rest=${rest#*|} || rest=
    done
    plant "$expected" "$tree" "$entry"
done
wanted check-mark-readers && judge_planted check-mark-readers

# The writers' table against the writers of check-update-writers' table and
# the update roads of the table of refused writes: <fail|pass> <cases> | <refused>.
row_of() { printf '{ROAD(%s, %s), "%s", Other::Family},' "$1" "$2" "$3"; }
rows_for() {
    local writer rows=""
    for writer in UpdateMessageRequest UpdateMessageUserRequest UpdateMessageFolderRequest UpdateDocumentRequest \
        UpdateFolderRequest UpdateDocumentKeyRequest UpdateFolderKeyRequest UpdateDocumentWebpageRequest \
        UpdateUserGroupRequest; do
        rows+="$(row_of Family "$1" "$writer")$nl"
    done
    printf '%s' "$rows"
}
wanted check-writer-cases && every_set_back=$(rows_for renameBack)
wanted check-writer-cases && every_deletion=$(rows_for rename)
cases_of() { printf 'const SetBack SetBacks[] = {\n%s};\nconst Deleted Deletions[] = {\n%s};\n' "$1" "$2"; }
refused_of() { printf 'const Write Table[] = {\n%s};\n' "$1"; }
wanted check-writer-cases && writer_cases=(
    "pass $(cases_of "$every_set_back" "$every_deletion") | "
    "fail $(cases_of "$every_set_back" "${every_deletion/UpdateFolderKeyRequest/UpdateFolderRequest}") | "
    "fail $(cases_of "" "$every_deletion") | "
    "pass $(cases_of "$every_set_back{ROAD(Family,$nl    renameBack),$nl    \"UpdateDocumentRequest\"}," "$every_deletion") | "
    "fail $(cases_of "$every_set_back$(row_of Family resetBack UpdateUserRequest)" "$every_deletion") | "
    "pass $(cases_of "$every_set_back" "$every_deletion") | $(refused_of "{WRITE(Family, rename, UpdateFolder, common::RenameFolder)},")"
    "pass $(cases_of "$every_set_back" "$every_deletion") | $(refused_of "{WRITE(Family,$nl    rename, UpdateFolder, 0)},")"
    "fail $(cases_of "$every_set_back$(row_of BrowserFamily moveFolderBack UpdateFolderRequest)" "$every_deletion") | "
    "fail $(cases_of "$every_set_back" "$every_deletion") | $(refused_of "{WRITE(Family, move, UpdateFolder, common::MoveFolder)},")"
    "pass $(cases_of "$every_set_back" "$every_deletion") | $(refused_of "{WRITE(Family, move, InsertFolder, Untagged)},")"
    "fail $(cases_of "$every_set_back" "${every_deletion/UpdateFolderKeyRequest/UpdateFolderRequest}// $(row_of Family rename UpdateFolderKeyRequest)") | "
    "fail $(cases_of "$every_set_back" "${every_deletion/UpdateFolderKeyRequest/UpdateFolderRequest}/*$nl$(row_of Family rename UpdateFolderKeyRequest)$nl*/") | "
    "fail $(cases_of "$every_set_back" "$every_deletion") | $(refused_of "{WRITE(Family, move, UpdateFolder, 0)}, // {WRITE(Family, rename, UpdateFolder, 0)},")"
    "pass $(cases_of "$every_set_back" "$every_deletion") | $(refused_of "// {WRITE(Family, move, UpdateFolder, common::MoveFolder)},")"
)
wanted check-writer-cases && for entry in "${writer_cases[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    new_tree writers
    mkdir -p "$tree/tests/view/refusals"
    printf '%s\n' "${entry% | *}" >"$tree/tests/view/refusals/writers_test.cpp"
    if [[ -n ${entry#* | } ]]; then
        printf '%s\n' "${entry#* | }" >"$tree/tests/view/refusals/refusals_test.cpp"
    fi
    if bash "$root/scripts/check-writer-cases.sh" "$tree" >/dev/null 2>&1; then outcome=pass; else outcome=fail; fi
    if [[ $outcome != "$expected" ]]; then
        echo "FAILED: check-writer-cases should $expected on: $entry" >&2
        failures=$((failures + 1))
    fi
done

# Expressions that draw twice from one source: <fail|pass> <file>|<content>.
# The generators are defined beside the code that draws from them, as the
# check finds them in the tree.
words="class Words${nl}{${nl}public:${nl}    QString word()${nl}    {${nl}        m_words.append(QStringLiteral(\"w%1\").arg(m_words.size()));${nl}        return m_words.back();${nl}    }${nl}    QStringList m_words;${nl}};${nl}"
ids="struct Ids${nl}{${nl}    int next() { return m_next++; }${nl}    int m_next = 0;${nl}};${nl}"
pages="class Page${nl}{${nl}public:${nl}    QString part(int i) const { return m_parts.at(i); }${nl}    QStringList m_parts;${nl}};${nl}"
# The statements given, with ${nl} for a new line, in a function of the three.
in_fill() {
    local statements=${1//'${nl}'/$nl}
    printf '%svoid Fill(Words& body, Words& other, Ids& ids, Page& page, bool odd)\n{\n    %s\n}' \
        "$words$ids$pages" "$statements"
}
wanted check-evaluation-order && evaluation_order=(
    "fail fuzz/a.cpp|$(in_fill 'body.add(QStringLiteral("%1 %2").arg(body.word(), body.word()));')"
    "fail fuzz/a.cpp|$(in_fill 'const QString both = body.word() + body.word();')"
    "fail fuzz/a.cpp|$(in_fill 'const QString both = QStringLiteral("%1 %2").arg(body.word()).arg(body.word());')"
    "fail tests/a.cpp|$(in_fill 'qDebug() << body.word() << body.word();')"
    "fail tests/a.cpp|$(in_fill 'const QStringList pair{body.word(), body.word()};')"
    "fail tests/a.cpp|$(in_fill 'const std::pair<QString, QString> pair(body.word(), body.word());')"
    "fail benchmarks/a.cpp|$(in_fill 'Use(QString::number(ids.next()), Other(ids.next()));')"
    "fail benchmarks/a.cpp|$(in_fill 'int n = 0;${nl}    Use(QStringLiteral("%1 %2").arg(n++).arg(n++));')"
    "fail tests/a.cpp|${words}class Twice : public Words${nl}{${nl}public:${nl}    QString twice() { return word() + word(); }${nl}};"
    "fail tests/a.cpp|${words}class Fixture${nl}{${nl}    void fill() { Use(m_body.word(), m_body.word()); }${nl}    Words m_body;${nl}};"
    "fail tests/a.cpp|${words}class Derived : public Words${nl}{${nl}};${nl}void F(Derived& d)${nl}{${nl}    Use(d.word(), d.word());${nl}}"
    "fail tests/a.cpp|void F()${nl}{${nl}    int n = 0;${nl}    auto next = [&n] { return n++; };${nl}    Use(next(), next());${nl}}"
    "pass tests/a.cpp|void F()${nl}{${nl}    const auto repeated = [](int times) {${nl}        int n = 0;${nl}        for (int i = 0; i < times; ++i) {${nl}            n += i;${nl}        }${nl}        return n;${nl}    };${nl}    Use(repeated(1) + repeated(2));${nl}}"
    "fail product/a.cpp|void F(QXmlStreamReader& reader)${nl}{${nl}    Use(reader.readElementText(), reader.readElementText());${nl}}"
    "fail product/testserver/a.cpp|void F(QList<int>& queue)${nl}{${nl}    Use(queue.takeFirst() - queue.takeFirst());${nl}}"
    "pass fuzz/a.cpp|$(in_fill 'const QString first = body.word();${nl}    const QString second = body.word();${nl}    Use(first, second);')"
    "pass fuzz/a.cpp|$(in_fill 'Use(body.word(), other.word());')"
    "pass fuzz/a.cpp|$(in_fill 'const QString one = odd ? body.word() : body.word();')"
    "pass fuzz/a.cpp|$(in_fill 'const bool both = !body.word().isEmpty() && !body.word().isEmpty();')"
    "pass fuzz/a.cpp|$(in_fill 'const QString first = body.word(), second = body.word();')"
    "pass fuzz/a.cpp|$(in_fill 'Use(page.part(0), page.part(1));')"
    "pass fuzz/a.cpp|$(in_fill 'body.repeat([&] { body.add(body.word()); });${nl}    Use([&] { return body.word(); }, [&] { return body.word(); });')"
    "pass fuzz/a.cpp|$(in_fill '// Use(body.word(), body.word());${nl}    Use(QStringLiteral("body.word(), body.word()"));')"
    "pass tests/a.cpp|${words}class Fixture${nl}{${nl}    explicit Fixture(Words& body)${nl}        : m_first(body.word())${nl}        , m_second(body.word())${nl}    {}${nl}    QString m_first;${nl}    QString m_second;${nl}};"
    "pass tests/a.cpp|class Roads${nl}{${nl}public:${nl}    std::function<int()> road()${nl}    {${nl}        return [this] { return m_taken++; };${nl}    }${nl}    int m_taken = 0;${nl}};${nl}void F(Roads& roads)${nl}{${nl}    Use(roads.road(), roads.road());${nl}}"
    "pass tests/a.cpp|class Icons${nl}{${nl}public:${nl}    QIcon icon(const QString& path)${nl}    {${nl}        if (!m_icons.contains(path)) {${nl}            m_icons.insert(path, QIcon(path));${nl}        }${nl}        return m_icons.value(path);${nl}    }${nl}    QHash<QString, QIcon> m_icons;${nl}};${nl}void F(Icons& icons)${nl}{${nl}    Use(icons.icon(a), icons.icon(b));${nl}}"
    "pass product/testserver/a.cpp|${words}void F(Account* account)${nl}{${nl}    Use(account->word(), account->word());${nl}}"
    # Two draws through a helper or a lambda.
    "fail tests/a.cpp|${words}QString Next(Words& words)${nl}{${nl}    return words.word();${nl}}${nl}void F(Words& body)${nl}{${nl}    Use(Next(body), Next(body));${nl}}"
    "fail tests/a.cpp|${words}QString NextOf(Words* words)${nl}{${nl}    return words->word();${nl}}${nl}QString Deeper(Words& words)${nl}{${nl}    return NextOf(&words);${nl}}${nl}void F(Words& body)${nl}{${nl}    const QString both = Deeper(body) + body.word();${nl}}"
    "fail tests/a.cpp|${ids}int Take(int& n)${nl}{${nl}    return n++;${nl}}${nl}void F()${nl}{${nl}    int n = 0;${nl}    Use(Take(n), Take(n));${nl}}"
    "pass tests/a.cpp|${words}QString Next(Words& words)${nl}{${nl}    return words.word();${nl}}${nl}void F(Words& body, Words& other)${nl}{${nl}    Use(Next(body), Next(other));${nl}}"
    "pass tests/a.cpp|${words}QString Copied(Words words)${nl}{${nl}    return words.word();${nl}}${nl}void F(Words& body)${nl}{${nl}    Use(Copied(body), Copied(body));${nl}}"
    "fail fuzz/a.cpp|$(in_fill 'const auto next = [&body] { return body.word(); };${nl}    Use(next(), next());')"
    "fail fuzz/a.cpp|$(in_fill 'const auto take = [](Words& words) { return words.word(); };${nl}    Use(take(body), take(body));')"
    "fail fuzz/a.cpp|$(in_fill 'auto id = [&ids]() -> int { return ids.next(); };${nl}    Use(id() + id());')"
    "pass fuzz/a.cpp|$(in_fill 'const auto take = [](Words& words) { return words.word(); };${nl}    Use(take(body), take(other));')"
    "pass fuzz/a.cpp|$(in_fill 'const auto fresh = [] { Words words; return words.word(); };${nl}    Use(fresh(), fresh());')"
)
wanted check-evaluation-order && for entry in "${evaluation_order[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    file=${entry%%|*}
    new_tree order
    mkdir -p "$tree/library" "$tree/product" "$tree/tests" "$tree/fuzz" "$tree/benchmarks" "$tree/${file%/*}"
    printf '%s\n' "${entry#*|}" >"$tree/$file"
    plant "$expected" "$tree" "${entry#*|}"
done
wanted check-evaluation-order && judge_planted check-evaluation-order

wanted check-test-waits && for entry in "${test_waits[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    new_tree waits
    mkdir -p "$tree/$(dirname "${entry%% *}")"
    printf '%s\n' "${entry#* }" >"$tree/${entry%% *}"
    plant "$expected" "$tree" "$entry"
done
wanted check-test-waits && judge_planted check-test-waits

# A reply's list read at its first record outside OneRecord: by its
# accessor, through the list, at an index the compiler makes 0; clean: another
# index, a list that is no reply's, a record that is no reply, the shared piece.
one_record_pb="namespace google::protobuf {${nl}class Message {};${nl}template <typename T> class RepeatedPtrField { public: const T& Get(int index) const; T* Mutable(int index); const T& operator[](int index) const; int size() const; };${nl}}${nl}class Document : public google::protobuf::Message {};${nl}"
one_record_reply="${one_record_pb}class SelectDocumentReply : public google::protobuf::Message { public: int document_size() const; const Document& document(int index) const; Document* mutable_document(int index); const google::protobuf::RepeatedPtrField<Document>& document() const; google::protobuf::RepeatedPtrField<Document>* mutable_document(); };${nl}"
one_record_listed="namespace google::protobuf {${nl}class Message {};${nl}template <typename T> class RepeatedPtrField { public: const T* begin() const; const T* end() const; const T& Get(int index) const; int size() const; };${nl}}${nl}namespace std {${nl}template <typename I, typename P> I find_if(I first, I last, P matches);${nl}}${nl}class Folder : public google::protobuf::Message { public: int folder_id() const; };${nl}class SelectFolderReply : public google::protobuf::Message { public: int folder_size() const; const Folder& folder(int index) const; const google::protobuf::RepeatedPtrField<Folder>& folder() const; };${nl}"
one_record=(
    "fail product/client/view/documents/editor/a.cpp ${one_record_reply}const Document& Shown(const SelectDocumentReply& reply) { return reply.document(0); }"
    "fail product/client/view/documents/editor/a.cpp ${one_record_reply}void Shown(const SelectDocumentReply& reply, void (*show)(const Document&)) { if (reply.document_size() == 1) { show(reply.document(0)); } }"
    "fail library/gui/keys/a.cpp ${one_record_reply}Document* Key(SelectDocumentReply& reply) { return reply.mutable_document(0); }"
    "fail library/gui/keys/a.cpp ${one_record_reply}const Document& Key(const SelectDocumentReply& reply) { return reply.document().Get(0); }"
    "fail library/gui/keys/a.cpp ${one_record_reply}const Document& Key(const SelectDocumentReply& reply) { return reply.document()[0]; }"
    "fail library/gui/keys/a.cpp ${one_record_reply}Document* Key(SelectDocumentReply& reply) { return reply.mutable_document()->Mutable(0); }"
    "fail product/client/view/account/a.cpp ${one_record_reply}constexpr int First = 0;${nl}const Document& Folder(const SelectDocumentReply& reply) { return reply.document(First); }"
    "fail product/client/view/account/a.cpp ${one_record_reply}const Document& Folder(const SelectDocumentReply& reply) { return reply.document(1 - 1); }"
    "fail product/client/view/account/a.h ${one_record_reply}inline const Document& Folder(const SelectDocumentReply& reply) { const auto& list = reply.document(); return list.Get(0); }"
    "pass product/client/view/documents/editor/a.cpp ${one_record_reply}const Document& Last(const SelectDocumentReply& reply) { return reply.document(reply.document_size() - 1); }"
    "pass product/client/view/documents/editor/a.cpp ${one_record_reply}const Document& Second(const SelectDocumentReply& reply) { return reply.document(1); }"
    "pass product/client/view/documents/editor/a.cpp ${one_record_pb}class Chain { public: int message_size() const; const Document& message(int index) const; };${nl}const Document& First(const Chain& chain) { return chain.message(0); }"
    "pass product/client/view/documents/editor/a.cpp ${one_record_pb}class Message : public google::protobuf::Message { public: int user_size() const; const Document& user(int index) const; };${nl}const Document& First(const Message& message) { return message.user(0); }"
    "pass product/client/view/documents/editor/a.cpp ${one_record_pb}const Document& First(const google::protobuf::RepeatedPtrField<Document>& rows) { return rows.Get(0); }"
    "pass product/testserver/a.cpp ${one_record_reply}const Document& Stored(const SelectDocumentReply& reply) { return reply.document(0); }"
    "pass library/gui/framework/onerecord.h ${one_record_reply}inline const Document* OneRecordIn(const SelectDocumentReply& reply) { return reply.document_size() == 1 ? &reply.document(0) : nullptr; }"
    "pass product/client/view/documents/editor/a.cpp ${one_record_reply}// return reply.document(0);${nl}const char* const Why = \"reply.document(0)\";"
    # A reply's list searched by hand for one record: a loop, or find_if, that leaves at a match.
    "fail product/client/view/documents/a.cpp ${one_record_listed}const Folder* Now(const SelectFolderReply& reply, int id) { for (const Folder& folder : reply.folder()) { if (folder.folder_id() == id) { return &folder; } } return nullptr; }"
    "fail product/client/view/documents/a.cpp ${one_record_listed}bool Held(const SelectFolderReply& reply, int id) { bool held = false; for (const auto& folder : reply.folder()) { if (id == folder.folder_id()) { held = true; break; } } return held; }"
    "fail product/client/view/documents/a.cpp ${one_record_listed}template <typename Records> const Folder* Found(const Records& records, int id) { for (const Folder& folder : records) { if (folder.folder_id() == id) { return &folder; } } return nullptr; }${nl}const Folder* Now(const SelectFolderReply& reply, int id) { return Found(reply.folder(), id); }"
    "fail product/client/view/documents/a.cpp ${one_record_listed}const Folder* Now(const SelectFolderReply& reply, int id) { const auto& listed = reply.folder(); const Folder* found = std::find_if(listed.begin(), listed.end(), [id](const Folder& folder) { return folder.folder_id() == id; }); return found == listed.end() ? nullptr : found; }"
    "fail product/client/view/documents/a.cpp ${one_record_listed}bool IdIs(const Folder& folder, int id);${nl}Folder Now(const SelectFolderReply& reply, int id) { Folder found; for (const Folder& folder : reply.folder()) { if (IdIs(folder, id)) { found = folder; break; } } return found; }"
    "pass product/client/view/documents/a.cpp ${one_record_listed}int Shown(const SelectFolderReply& reply) { int shown = 0; for (const Folder& folder : reply.folder()) { if (folder.folder_id() == 0) { continue; } ++shown; } return shown; }"
    "pass product/client/view/documents/a.cpp ${one_record_listed}const Folder* Found(const google::protobuf::RepeatedPtrField<Folder>& rows, int id) { for (const Folder& folder : rows) { if (folder.folder_id() == id) { return &folder; } } return nullptr; }"
    "pass library/gui/framework/onerecord.h ${one_record_listed}template <typename Records, typename IsIt> auto ListedRecordIn(const Records& records, IsIt isIt) -> decltype(&records.Get(0)) { for (const auto& record : records) { if (isIt(record)) { return &record; } } return nullptr; }${nl}inline const Folder* Now(const SelectFolderReply& reply, int id) { for (const Folder& folder : reply.folder()) { if (folder.folder_id() == id) { return &folder; } } return nullptr; }"
)
wanted check-one-record && for entry in "${one_record[@]}"; do
    expected=${entry%% *}
    entry=${entry#* }
    file=${entry%% *}
    new_tree onerecord
    mkdir -p "$tree/library" "$tree/product" "$tree/${file%/*}"
    printf '%s\n' "${entry#* }" >"$tree/$file"
    plant "$expected" "$tree" "$entry"
done
wanted check-one-record && judge_planted check-one-record

if ((ran == 0)); then
    echo "no table of $only" >&2
    exit 1
fi
if ((failures > 0)); then
    echo "$failures planted case(s) not judged as they should be" >&2
    exit 1
fi
echo "every planted case judged as it should be"
