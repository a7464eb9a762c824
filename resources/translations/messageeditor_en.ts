<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MessageEditorView</name>
    <message>
        <source>BodyShownAsPlainText</source>
        <translation>Its formatting was too costly to show: the message is shown as plain text and cannot be edited here, and its stored formatting is kept.</translation>
    </message>
    <message>
        <source>BodyUncheckedShownAsPlainText</source>
        <translation>Its formatting could not be checked: the message is shown as plain text and cannot be edited here, and its stored formatting is kept.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Attach</translation>
    </message>
    <message>
        <source>AttachDocument</source>
        <translation>Document...</translation>
    </message>
    <message>
        <source>VerifyDocumentKeys</source>
        <translation>Verify Document Keys...</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To...</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc...</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Bcc...</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject...</translation>
    </message>
    <message>
        <source>AddDocument</source>
        <translation>Add Document&lt;p&gt;&lt;small&gt;Attach document to message.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>RemoveDocument</source>
        <translation>Remove Document&lt;p&gt;&lt;small&gt;Remove document attachment.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>VerifyDocuments</source>
        <translation>Verify Documents&lt;p&gt;&lt;small&gt;Verify documents have document keys for message recipients.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>AddresseeToolbar</source>
        <translation>Addressee Toolbar</translation>
    </message>
    <message>
        <source>CreateDocumentKeysForMessageUsersConfirmationWindowTitle</source>
        <translation>Create Document Keys</translation>
    </message>
    <message>
        <source>CreateDocumentKeysForMessageUsersConfirmation</source>
        <translation>One or more users to whom this message is addressed lack document keys for the attached document specified below.&lt;br&gt;&lt;br&gt;Do you want to create document keys for these users that will allow them to access the following attached document:</translation>
    </message>
    <message>
        <source>AllDocumentKeysVerifiedWindowTitle</source>
        <translation>Verify Document Keys</translation>
    </message>
    <message>
        <source>AllDocumentKeysVerified</source>
        <translation>All document keys have been verified.</translation>
    </message>
    <message>
        <source>DocumentKeysNotChecked</source>
        <translation>The recipients' document keys could not be checked for: %1</translation>
    </message>
    <message>
        <source>AttachmentsNotRead</source>
        <translation>The attached documents could not be read, so the recipients' document keys were not checked.</translation>
    </message>
    <message>
        <source>DocumentKeysNotCreated</source>
        <translation>The recipients' document keys could not be created for: %1</translation>
    </message>
    <message>
        <source>DocumentKeysMayNotBeCreated</source>
        <translation>The recipients' document keys may not have been created for: %1</translation>
    </message>
    <message>
        <source>SendWithoutDocumentKeys</source>
        <translation>Send the message anyway? Its recipients may not be able to open these documents.</translation>
    </message>
    <message>
        <source>CloseWithoutDocumentKeys</source>
        <translation>Close the message anyway? Its recipients may not be able to open these documents.</translation>
    </message>
    <message>
        <source>AddresseesNotForwardable</source>
        <translation>%1 cannot be added. The message this one answers may not be forwarded, so only the people who received it or wrote it can be addressed.</translation>
    </message>
    <message>
        <source>MessageContainsExcessCharacters</source>
        <translation>The message contains %1 excess characters.&lt;br /&gt;Please delete at least %1 characters.</translation>
    </message>
    <message>
        <source>EditMessageInputDialog</source>
        <translation>Edit Message Input Dialog</translation>
    </message>
    <message>
        <source>MessageSubject:</source>
        <translation>Message Subject:</translation>
    </message>
    <message>
        <source>DeleteMessageDialogTitle</source>
        <translation>Delete Message</translation>
    </message>
    <message>
        <source>DeleteMessageDialogText</source>
        <translation>Are you sure you want to delete this message?</translation>
    </message>
    <message>
        <source>DeleteMessageWarning</source>
        <translation>This message is part of a message chain and cannot be deleted at this time.</translation>
    </message>
    <message>
        <source>DoYouWantToSaveChangesYouMadeTo</source>
        <translation>Do you want to save changes you made to</translation>
    </message>
    <message>
        <source>QuestionMark</source>
        <translation>?</translation>
    </message>
    <message>
        <source>ChangesNotSaved</source>
        <translation>The changes to %1 were not saved.</translation>
    </message>
    <message>
        <source>ChangesMayNotBeSaved</source>
        <translation>The changes to %1 may not have been saved.</translation>
    </message>
    <message>
        <source>AddresseeNotAdded</source>
        <translation>%1 was not added to the message.</translation>
    </message>
    <message>
        <source>AddresseeMayNotBeAdded</source>
        <translation>%1 may not have been added to the message.</translation>
    </message>
    <message>
        <source>AddresseeNotRemoved</source>
        <translation>%1 was not removed from the message.</translation>
    </message>
    <message>
        <source>AddresseeMayNotBeRemoved</source>
        <translation>%1 may not have been removed from the message.</translation>
    </message>
    <message>
        <source>DocumentNotAttached</source>
        <translation>%1 was not attached.</translation>
    </message>
    <message>
        <source>DocumentMayNotBeAttached</source>
        <translation>%1 may not have been attached.</translation>
    </message>
    <message>
        <source>DocumentNotDetached</source>
        <translation>%1 was not detached.</translation>
    </message>
    <message>
        <source>DocumentMayNotBeDetached</source>
        <translation>%1 may not have been detached.</translation>
    </message>
    <message>
        <source>AttachmentDeletedElsewhere</source>
        <translation>Another session deleted the attachment %1.</translation>
    </message>
    <message>
        <source>AddresseeDeletedElsewhere</source>
        <translation>Another session deleted the addressee %1.</translation>
    </message>
    <message>
        <source>DocumentNotOpened</source>
        <translation>The document %1 was not opened.</translation>
    </message>
    <message>
        <source>DocumentNotFound</source>
        <translation>The document %1 was not found: it may have been deleted.</translation>
    </message>
    <message>
        <source>MessageNotDeleted</source>
        <translation>The message %1 was not deleted.</translation>
    </message>
    <message>
        <source>MessageMayNotBeDeleted</source>
        <translation>The message %1 may not have been deleted.</translation>
    </message>
    <message>
        <source>ChangedElsewhere</source>
        <translation>The message "%1" was changed elsewhere since you opened it: its %2.</translation>
    </message>
    <message>
        <source>OverwriteOrKeepText</source>
        <translation>Save puts your version in place of those changes. Cancel saves nothing and keeps your text here.</translation>
    </message>
    <message>
        <source>OverwriteOrChooseAgainText</source>
        <translation>Save puts your version in place of those changes. Cancel saves nothing; as the window is closing, you are asked again to save or discard your text.</translation>
    </message>
    <message>
        <source>DeletedMessageNotSaved</source>
        <translation>It can no longer be saved. Copy its text before you close the window.</translation>
    </message>
    <message>
        <source>CopyTextOfDeletedMessage</source>
        <translation>It can no longer be saved. Copy its text to the clipboard before the window closes?</translation>
    </message>
    <message>
        <source>AddresseesNotRead</source>
        <translation>The addressees of %1 were not read.</translation>
    </message>
    <message>
        <source>AddresseesNotChanged</source>
        <translation>The addressees of %1 were not changed.</translation>
    </message>
    <message>
        <source>AttachmentsNotListed</source>
        <translation>The attachments of %1 were not listed.</translation>
    </message>
</context>
</TS>
