/*
 * Runs the key wizards as modal dialogs and hands back what the user chose, or no value when the
 * dialog was not accepted. Callers reach them through KeyWizards::current(), which returns the
 * real implementation unless another has been installed. Each method builds its wizard on the
 * stack, prepares it, and lets Run() execute it and read the result before it is destroyed. The
 * two create-key methods also check, between building and running, that the server answered.
 */
#include "product/client/view/keys/wizards/keywizards.h"

#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "product/client/view/keys/wizards/createkeywizards.h"
#include "product/client/view/keys/wizards/selectkeyuserwizardpages.h"
#include "product/client/view/keys/wizards/setrulewizards.h"

namespace {

// Runs the wizard modally; its result when the user finished it.
template <class Wizard, class Read>
auto Run(Wizard& wizard, Read read) -> std::optional<decltype(read(wizard))>
{
    // Cancelling and closing the window both end here, and the wizard's choices are then never
    // read.
    if (wizard.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return read(wizard);
}

// Whether a wizard just built may open. Its pages read what they offer (the
// holders, the users to choose from) as it is built, within `opening`: after
// a server that stopped answering them, the window that asked says so, once,
// and nothing opens.
bool MayOpen(const ActionDeadline& opening, QWidget* parent)
{
    if (!opening.serverSilent()) {
        return true;
    }
    // With no parent, or one whose window is not an AbstractMainWindow, no message is shown, but
    // the wizard is still kept from opening.
    if (auto* window = parent ? qobject_cast<AbstractMainWindow*>(parent->window()) : nullptr) {
        window->tellSilence(opening);
    }
    return false;
}

// The wizards of the key windows, each run modally over its caller; those
// whose pages read from the server open only once the reads were answered,
// and the time the user takes in them is not the reads' deadline.
class ModalKeyWizards final : public KeyWizards
{
public:
    std::optional<QList<zarv::data::DocumentKey>>
    createDocumentKeys(int documentId,
                       const QString& documentName,
                       QWidget* parent,
                       const std::vector<zarv::data::User>& holders) override
    {
        // Must come before the wizard, because the pages read from the server inside the wizard's
        // constructor and those reads have to fall within this deadline.
        ActionDeadline opening;
        CreateDocumentKeyWizard wizard(documentId, documentName, parent);
        if (!MayOpen(opening, parent)) {
            return std::nullopt;
        }
        // Holders passed by the caller are put into the holder page before the wizard opens, so
        // the user starts with them already added. This waits until MayOpen() has agreed, as a
        // refused wizard is dropped unused.
        for (const zarv::data::User& holder : holders) {
            wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(holder);
        }
        // The whole dialog runs inside userAnswers(), which keeps the user's thinking time apart
        // from the deadline of the reads. The keys are taken inside the callback, while the wizard
        // still exists.
        return opening.userAnswers(
            [&wizard] { return Run(wizard, [](const CreateDocumentKeyWizard& done) { return done.documentKeys(); }); });
    }
    std::optional<QList<zarv::data::FolderKey>>
    createFolderKeys(int folderId, const QString& folderName, QWidget* parent) override
    {
        // Same order as for documents: deadline, wizard, check, then the dialog. There are no
        // holders to add beforehand.
        ActionDeadline opening;
        CreateFolderKeyWizard wizard(folderId, folderName, parent);
        if (!MayOpen(opening, parent)) {
            return std::nullopt;
        }
        return opening.userAnswers(
            [&wizard] { return Run(wizard, [](const CreateFolderKeyWizard& done) { return done.folderKeys(); }); });
    }
    std::optional<ActiveHoursChoice>
    setActiveHours(const QString& objectName, const QString& holderName, QWidget* parent) override
    {
        SetActiveHoursWizard wizard(objectName, holderName, parent);
        return Run(wizard, [](const SetActiveHoursWizard& done) {
            // The values are matched to the fields of ActiveHoursChoice by position, so their
            // order has to follow that type. A window that is switched off still comes back with
            // its times and region, and the first value tells the caller whether restricted hours
            // were chosen.
            return ActiveHoursChoice{done.restrictedHours(), done.activeFrom(), done.activeTo(), done.activeRegion()};
        });
    }
    std::optional<SessionDurationChoice> setSessionDuration(const QString& objectName,
                                                            const QString& holderName,
                                                            const zarv::data::SecurityDescriptor& rules,
                                                            QWidget* parent) override
    {
        SetSessionDurationWizard wizard(objectName, holderName, parent);
        // The key's present duration has to be passed in before Run(), since the dialog blocks
        // there until the user is done.
        wizard.setKeySessionDuration(rules.session_duration());
        return Run(wizard, [](const SetSessionDurationWizard& done) {
            return SessionDurationChoice{done.restrictedDuration(), done.durationSpinBox(), done.durationComboBox()};
        });
    }
    std::optional<ExpirationDateChoice>
    setExpirationDate(const QString& objectName, const QString& holderName, QWidget* parent) override
    {
        SetExpirationDateWizard wizard(objectName, holderName, parent);
        return Run(wizard,
                   [](const SetExpirationDateWizard& done) { return ExpirationDateChoice{done.expirationDate()}; });
    }
    std::optional<PasscodeChoice> setPasscode(const QString& objectName,
                                              const QString& holderName,
                                              const zarv::data::SecurityDescriptor& rules,
                                              QWidget* parent) override
    {
        SetPasscodeWizard wizard(objectName, holderName, parent);
        // Only whether a passcode exists is passed on, not the stored value: an empty password
        // field means that the key has none.
        wizard.setKeyHasPasscode(!rules.password().empty());
        return Run(wizard, [](const SetPasscodeWizard& done) {
            // Run() checks only that the dialog was accepted, so the validity of the passcode
            // travels with it for the caller to test.
            return PasscodeChoice{done.noPasscode(), done.passcodeIsValid(),
                                  QByteArray::fromStdString(done.passcode())};
        });
    }
    std::optional<RevisionChoice>
    setRevision(const QString& documentName, const QString& holderName, int documentId, QWidget* parent) override
    {
        SetRevisionWizard wizard(documentName, holderName, parent, documentId);
        return Run(wizard, [](const SetRevisionWizard& done) {
            // The revision's start is handed over as bytes next to the flag for the current
            // revision, so the caller can tell the two choices apart.
            return RevisionChoice{done.currentRevision(), QByteArray::fromStdString(done.revisionSysStart())};
        });
    }
};

// Not owned; null means that the modal wizards above are used.
KeyWizards* installedWizards = nullptr;
}  // namespace

KeyWizards::~KeyWizards() = default;

KeyWizards& KeyWizards::current()
{
    // Created on the first call and kept until the program ends, so a reference to it stays valid
    // between calls. An installed object has no such guarantee and must outlive its use.
    static ModalKeyWizards realWizards;
    return installedWizards ? *installedWizards : realWizards;
}

// Passing null brings the modal wizards back. The caller keeps ownership, and a reference taken
// from current() earlier still points to the previous object.
void KeyWizards::install(KeyWizards* wizards)
{
    installedWizards = wizards;
}
