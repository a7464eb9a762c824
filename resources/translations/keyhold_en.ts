<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- A window opened through a key holds only while the key admits it: why it no longer does. -->
<context>
    <name>KeyHold</name>
    <message>
        <source>KeyPasscodeChanged</source>
        <translation>The key's passcode was changed.</translation>
    </message>
    <message>
        <source>KeySessionShortened</source>
        <translation>The key's session was shortened and is over.</translation>
    </message>
    <message>
        <source>KeyUseNotGranted</source>
        <translation>The key does not allow this.</translation>
    </message>
</context>
</TS>
