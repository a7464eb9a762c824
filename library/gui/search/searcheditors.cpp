/*
 * Drives a criterion editor from a table of subjects, each with a name and a kind of predicate
 * list. The constructor registers one mode per subject, sets up what each mode shows and only then
 * fills the subject box. From there a change of subject enters its mode, which swaps the text and
 * date fields and refills the predicates. The document and message editors only supply their
 * tables.
 */
#include "library/gui/search/searcheditors.h"

#include "library/gui/framework/linguist.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>

QStringList DocumentSearchEditor::SubjectList;
QStringList MessageSearchEditor::SubjectList;

SubjectTableSearchEditor::SubjectTableSearchEditor(const Table& table, QWidget* parent)
    : AbstractSearchEditor(parent)
    , m_table(table)
{
    // subjectChanged() passes the subject's index to setMode() as a mode id, so these ids must
    // equal the indices. Registering another mode ahead of them could break that.
    for (std::size_t subject = 0; subject < m_table.subjects.size(); ++subject) {
        m_subjectModes.push_back(registerMode(-1, std::string()));
    }
    // A list that comes in already filled is used as it is, without translating again.
    if (m_table.subjectList.isEmpty()) {
        for (const search::Subject& subject : m_table.subjects) {
            m_table.subjectList << QCoreApplication::translate(m_table.context, subject.textId);
        }
    }
    // Comes before the subjects are added: the first item makes the empty box change its index
    // from -1 to 0, which already runs subjectChanged().
    SubjectTableSearchEditor::initializeMode();
    m_subjectComboBox->addItems(m_table.subjectList);
}

void SubjectTableSearchEditor::setSubject(int index)
{
    if (index < 0 || index >= static_cast<int>(m_table.subjects.size())) {
        qWarning("%s::setSubject(%d): invalid index", m_table.context, index);
        return;
    }
    m_subjectComboBox->setCurrentIndex(index);
}

// Set the subject first, since a change of subject resets the predicate to the first. An index
// outside the present subject's list is ignored.
void SubjectTableSearchEditor::setPredicate(int index)
{
    const search::Subject* subject = currentSubject();
    if (subject == nullptr) {
        qWarning(m_table.predicateWarning, index);
        return;
    }
    if (index >= 0 && index < static_cast<int>(search::PredicatesOf(subject->predicates).size())) {
        m_predicateComboBox->setCurrentIndex(index);
    }
}

void SubjectTableSearchEditor::enterMode(int mode)
{
    // Clearing and refilling change the box's index, so predicateChanged() commits during the
    // refill too, when getPredicate() may be -1. A mode that belongs to no subject leaves the box
    // empty.
    m_predicateComboBox->clear();
    for (std::size_t subject = 0; subject < m_subjectModes.size(); ++subject) {
        if (m_subjectModes[subject] != mode) {
            continue;
        }
        for (const search::Predicate& predicate : search::PredicatesOf(m_table.subjects[subject].predicates)) {
            m_predicateComboBox->addItem(Linguist::tr(predicate.textId));
        }
        m_predicateComboBox->setCurrentIndex(0);
    }
}

void SubjectTableSearchEditor::initializeMode()
{
    for (std::size_t subject = 0; subject < m_subjectModes.size(); ++subject) {
        // Exactly one of the two fields is visible in each mode: the date field for date
        // comparisons, the text field for every other list.
        const bool isDate = m_table.subjects[subject].predicates == search::PredicateList::DateComparison;
        registerProp(m_subjectModes[subject], Mode::Entering, m_lineEdit, "visible", !isDate);
        registerProp(m_subjectModes[subject], Mode::Entering, m_dateEdit, "visible", isDate);
    }
    // Connected before the first mode is set, so that entering it can fill the predicates. The
    // table must hold at least one subject for front() to be valid.
    connect(m_mode, &Mode::enterMode, this, &SubjectTableSearchEditor::enterMode);
    setMode(m_subjectModes.front());
}

const search::Subject* SubjectTableSearchEditor::currentSubject() const
{
    const int index = getSubject();
    // The index is -1 while no subject is selected.
    if (index < 0 || index >= static_cast<int>(m_table.subjects.size())) {
        return nullptr;
    }
    return &m_table.subjects[static_cast<std::size_t>(index)];
}

DocumentSearchEditor::DocumentSearchEditor(QWidget* parent)
    : SubjectTableSearchEditor({"DocumentSearchEditor", "AbstractSearchEditor::setPredicate(%d): invalid index",
                                search::DocumentSubjects(), SubjectList},
                               parent)
{}

MessageSearchEditor::MessageSearchEditor(QWidget* parent)
    : SubjectTableSearchEditor({"MessageSearchEditor", "MessageSearchEditor::setPredicate(%d): invalid index",
                                search::MessageSubjects(), SubjectList},
                               parent)
{}
