/*
 * Keeps two parallel lists, the row descriptions and their boxes. addCheckBoxFields fills them
 * together, so that an index means the same row in both; the initial ticking and the lookup by
 * field rely on that.
 */
#include "product/client/view/keys/wizards/checkboxwizardpage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>

#include <cstring>

CheckBoxWizardPage::CheckBoxWizardPage(QWidget* parent)
    : QWizardPage(parent)
{}

void CheckBoxWizardPage::addCheckBoxFields(const std::vector<CheckBoxField>& rows,
                                           const char* context,
                                           QBoxLayout* layout)
{
    for (const CheckBoxField& row : rows) {
        auto* box = new QCheckBox(QCoreApplication::translate(context, row.textId));
        registerField(QString::fromLatin1(row.field), box);
        layout->addWidget(box);
        m_rows.push_back(row);
        m_checkBoxes.append(box);
    }
}

void CheckBoxWizardPage::tickInitialBoxes()
{
    // Ticks but does not untick, so a box that is already ticked stays so.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].ticked) {
            m_checkBoxes[static_cast<int>(i)]->setChecked(true);
        }
    }
}

QCheckBox* CheckBoxWizardPage::checkBox(const char* field) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Compares characters, not pointers, so a caller may pass its own copy of the name.
        if (std::strcmp(m_rows[i].field, field) == 0) {
            return m_checkBoxes[static_cast<int>(i)];
        }
    }
    return nullptr;
}
