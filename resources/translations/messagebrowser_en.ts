<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MessageBrowserView</name>
    <message>
        <source>MessageBrowserWindowTitle</source>
        <translation>Message Browser</translation>
    </message>
    <message>
        <source>NewMessageFolder</source>
        <translation>Message Folder...</translation>
    </message>
    <message>
        <source>NewMessage</source>
        <translation>Message...</translation>
    </message>
    <message>
        <source>EditMessageFolder</source>
        <translation>Edit Message Folder...</translation>
    </message>
    <message>
        <source>EditMessage</source>
        <translation>Edit Message...</translation>
    </message>
    <message>
        <source>DeleteMessageFolder</source>
        <translation>Delete Message Folder...</translation>
    </message>
    <message>
        <source>DeleteMessage</source>
        <translation>Delete Message...</translation>
    </message>
    <message>
        <source>SearchMessages</source>
        <translation>Search Messages...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>ViewRefreshStatusTip</source>
        <translation>Refresh the contents of the message browser.</translation>
    </message>
    <message>
        <source>ViewPermissionsStatusTip</source>
        <translation>View the permissions of the messages.</translation>
    </message>
    <message>
        <source>NewMessageFolderToolTip</source>
        <translation>New Message Folder&lt;p&gt;&lt;small&gt;Create a new message folder.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>NewMessageToolTip</source>
        <translation>New Message&lt;p&gt;&lt;small&gt;Create a new message.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>EditMessageFolderToolTip</source>
        <translation>Edit Message Folder&lt;p&gt;&lt;small&gt;Edit the message folder.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>EditMessageToolTip</source>
        <translation>Edit Message&lt;p&gt;&lt;small&gt;Edit the message.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>DeleteMessageFolderToolTip</source>
        <translation>Delete Message Folder&lt;p&gt;&lt;small&gt;Delete the message folder and its contents.&lt;/small&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>DeleteMessageToolTip</source>
        <translation>Delete the message.</translation>
    </message>
    <message>
        <source>NewMessageFolderInputDialog</source>
        <translation>New Message Folder</translation>
    </message>
    <message>
        <source>EditMessageFolderInputDialog</source>
        <translation>Edit Message Folder</translation>
    </message>
    <message>
        <source>MessageFolderName</source>
        <translation>Message folder name:</translation>
    </message>
    <message>
        <source>DeleteMessageFolderDialogTitle</source>
        <translation>Delete Message</translation>
    </message>
    <message>
        <source>DeleteMessageFolderDialogText</source>
        <translation>Are you sure you want to delete this folder?</translation>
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
        <source>SaveModifiedPermissionsConfirmationWindowTitle</source>
        <translation>Save Permissions</translation>
    </message>
    <message>
        <source>SaveModifiedPermissionsConfirmation</source>
        <translation>Save permissions?</translation>
    </message>
    <message>
        <source>CannotDeleteNonEmptyMessageFolder</source>
        <translation>You cannot delete a non-empty message folder.</translation>
    </message>
    <message>
        <source>CannotDeleteReferencedMessage</source>
        <translation>You cannot delete a referenced message.</translation>
    </message>
    <message>
        <source>PermissionsNotSaved</source>
        <translation>The permissions could not be saved. The window stays open with your changes.</translation>
    </message>
    <message>
        <source>PermissionsMayNotBeSaved</source>
        <translation>The permissions may not have been saved. The window stays open with your changes.</translation>
    </message>
    <message>
        <source>MessageFoldersNotListed</source>
        <translation>The message folders were not listed.</translation>
    </message>
    <message>
        <source>OwnMessagesNotListed</source>
        <translation>Your messages were not listed.</translation>
    </message>
    <message>
        <source>ReceivedMessagesNotListed</source>
        <translation>The messages you received were not listed.</translation>
    </message>
    <message>
        <source>AddresseesNotListed</source>
        <translation>The To addressees of %1 were not listed.</translation>
    </message>
    <message>
        <source>MessageNotOpened</source>
        <translation>The message %1 was not opened.</translation>
    </message>
    <message>
        <source>OwnCopyDeletedElsewhere</source>
        <translation>Your copy of the message "%1" was deleted elsewhere.</translation>
    </message>
    <message>
        <source>MessageFolderDeletedElsewhere</source>
        <translation>Another session deleted the folder.</translation>
    </message>
    <message>
        <source>MessageNotCreated</source>
        <translation>The message %1 was not created.</translation>
    </message>
    <message>
        <source>MessageMayNotBeCreated</source>
        <translation>The message %1 may not have been created.</translation>
    </message>
    <message>
        <source>MessageNotMoved</source>
        <translation>The message %1 was not moved.</translation>
    </message>
    <message>
        <source>MessageMayNotBeMoved</source>
        <translation>The message %1 may not have been moved.</translation>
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
        <source>MessagePermissionsNotSaved</source>
        <translation>The permissions of %1 were not saved.</translation>
    </message>
    <message>
        <source>MessagePermissionsMayNotBeSaved</source>
        <translation>The permissions of %1 may not have been saved.</translation>
    </message>
    <message>
        <source>MessageNotMarkedRead</source>
        <translation>The message %1 was not marked read.</translation>
    </message>
    <message>
        <source>MessageMayNotBeMarkedRead</source>
        <translation>The message %1 may not have been marked read.</translation>
    </message>
    <message>
        <source>MessageFolderNotCreated</source>
        <translation>The message folder %1 was not created.</translation>
    </message>
    <message>
        <source>MessageFolderMayNotBeCreated</source>
        <translation>The message folder %1 may not have been created.</translation>
    </message>
    <message>
        <source>MessageFolderNotRenamed</source>
        <translation>The message folder %1 was not renamed.</translation>
    </message>
    <message>
        <source>MessageFolderMayNotBeRenamed</source>
        <translation>The message folder %1 may not have been renamed.</translation>
    </message>
    <message>
        <source>MessageFolderNotDeleted</source>
        <translation>The message folder %1 was not deleted.</translation>
    </message>
    <message>
        <source>MessageFolderMayNotBeDeleted</source>
        <translation>The message folder %1 may not have been deleted.</translation>
    </message>
    <message>
        <source>NoPermissionsToSave</source>
        <translation>No changed permissions of your own messages to save.</translation>
    </message>
</context>
<context>
    <name>MessageBrowserSidePaneTreeWidget</name>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>RootMessageFolder</source>
        <translation>Root Message Folder</translation>
    </message>
</context>
</TS>
