#pragma once

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"

#include <QString>
#include <QWizardPage>

#include <functional>

class KeyUserWizardPage;
class QTextEdit;
class QWizard;
class SelectRevisionWizardPage;

// The summary of the keys that a create-key wizard is about to hand over,
// built from the wizard's own key record each time the page is entered with
// Next. Choices that leave the key unusable, an expiration date of today, no
// holder and a daily window that does not end after it starts are shown in
// red. Finish is refused only for a daily window that cannot apply (the key
// would silently carry none); going Back leaves the page as it is.
class CreateKeyConfirmationWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    ~CreateKeyConfirmationWizardPage() override;

    void initializePage() override;
    void cleanupPage() override;
    // Restricted hours off, or a window that ends after it starts in a
    // named region.
    bool isComplete() const override;

protected:
    // `context` holds the page's title, subtitle and sentences.
    CreateKeyConfirmationWizardPage(QWidget* parent, const char* context);

    // The sentence of the page's context.
    QString sentence(const char* id) const;
    // The summary, in rich text.
    virtual QString summary() const = 0;
    // The rule sentences after the permissions, from the active status to
    // the passcode, of a key read by `reader`.
    template <class Reader>
    QString ruleSentences(const Reader& reader) const;
    // The holders' sentence and list.
    QString holderSentences(const KeyUserWizardPage& page) const;

private:
    const char* const m_context;
    QTextEdit* const m_summaryTextEdit;
};

class CreateDocumentKeyConfirmationWizardPage : public CreateKeyConfirmationWizardPage
{
    Q_OBJECT

public:
    // The wizard's key so far, its revision page and its holder page.
    CreateDocumentKeyConfirmationWizardPage(QWizard* wizard,
                                            std::function<zarv::data::DocumentKey()> key,
                                            const SelectRevisionWizardPage* revisionPage,
                                            const KeyUserWizardPage* holderPage);

protected:
    QString summary() const override;

private:
    const std::function<zarv::data::DocumentKey()> m_key;
    const SelectRevisionWizardPage* const m_revisionPage;
    const KeyUserWizardPage* const m_holderPage;
};

class CreateFolderKeyConfirmationWizardPage : public CreateKeyConfirmationWizardPage
{
    Q_OBJECT

public:
    // The wizard's key so far and its holder page.
    CreateFolderKeyConfirmationWizardPage(QWizard* wizard,
                                          std::function<zarv::data::FolderKey()> key,
                                          const KeyUserWizardPage* holderPage);

protected:
    QString summary() const override;

private:
    const std::function<zarv::data::FolderKey()> m_key;
    const KeyUserWizardPage* const m_holderPage;
};
