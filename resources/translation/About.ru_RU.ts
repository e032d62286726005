<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>About</name>
    <message>
        <source>stop-motion animation</source>
        <translation>покадровая анимация</translation>
    </message>
    <message>
        <source>Build date</source>
        <translation>Дата сборки</translation>
    </message>
    <message>
        <source>Project website. Project news and updates</source>
        <translation>Сайт проекта. Новости и обновления</translation>
    </message>
    <message>
        <source>released under GNU LGPL version 2.1</source>
        <translation>распространяется по лицензии GNU LGPL версии 2.1</translation>
    </message>
    <message>
        <source>released under a BSD license</source>
        <translation>распространяется по лицензии BSD</translation>
    </message>
    <message>
        <source>This software uses libraries from the FFmpeg project under GNU LGPL version 2.1</source>
        <translation>Программа использует библиотеки проекта FFmpeg по лицензии GNU LGPL версии 2.1</translation>
    </message>
    <message>
        <source>This software uses libraries from the Theora, Vorbis and Ogg projects under BSD-like license</source>
        <translation>Программа использует библиотеки проектов Theora, Vorbis и Ogg по BSD-подобной лицензии</translation>
    </message>
    <message>
        <source>The sources of the Qt framework and the instructions to build it are published at &lt;a href="https://download.qt.io"&gt;download.qt.io&lt;/a&gt;, those of FFmpeg at &lt;a href="https://ffmpeg.org/download.html"&gt;ffmpeg.org&lt;/a&gt;. The libraries are used under the &lt;a href="https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html"&gt;GNU Lesser General Public License version 2.1&lt;/a&gt;.</source>
        <translation>Исходные тексты библиотеки Qt и инструкции по её сборке опубликованы на &lt;a href="https://download.qt.io"&gt;download.qt.io&lt;/a&gt;, исходные тексты FFmpeg — на &lt;a href="https://ffmpeg.org/download.html"&gt;ffmpeg.org&lt;/a&gt;. Библиотеки используются на условиях &lt;a href="https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html"&gt;Стандартной общественной лицензии ограниченного применения GNU (GNU LGPL) версии 2.1&lt;/a&gt;.</translation>
    </message>
</context>
</TS>
