<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MessageChanges</name>
    <message>
        <source>MessageNoLongerExists</source>
        <translation>The message no longer exists: it was deleted elsewhere.</translation>
    </message>
    <message>
        <source>MessageDeletedElsewhere</source>
        <translation>The message "%1" was deleted elsewhere.</translation>
    </message>
    <message>
        <source>UseNoLongerAllowed</source>
        <translation>The author of "%1" no longer allows this.</translation>
    </message>
    <message>
        <source>SubjectField</source>
        <translation>subject</translation>
    </message>
    <message>
        <source>BodyField</source>
        <translation>text</translation>
    </message>
    <message>
        <source>PermissionsField</source>
        <translation>permissions</translation>
    </message>
    <message>
        <source>AttachmentsDeleted</source>
        <translation>Not every document attached to %1 was found: %2 of them may have been deleted since.</translation>
    </message>
    <message>
        <source>ChainChangedSinceShown</source>
        <translation>The messages changed on the server since they were shown, or their author no longer allows this: the page shows them as they are now.</translation>
    </message>
</context>
</TS>
