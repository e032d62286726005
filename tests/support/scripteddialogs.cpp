/*
 * Stands in for the dialogs without showing one: each method appends a record of its call, then
 * takes the oldest answer from a queue and returns at once. Tests fill the queues before the
 * program asks and read `calls` afterwards, whose order is the order of the requests across all
 * kinds.
 */
#include "scripteddialogs.h"

QString ScriptedDialogs::nextFile(Kind kind, QWindow *parent, const QString &caption,
                                  const QString &dir, const QString &filter)
{
    // Recorded before the queue is looked at, so a call answered as cancelled is in the list too.
    calls.append({kind, caption, dir, filter, QString(), 0, 0, parent != nullptr});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(QWindow *parent, const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return nextFile(OpenFile, parent, caption, dir, filter);
}

QStringList ScriptedDialogs::openFileNames(QWindow *parent, const QString &caption,
                                           const QString &dir, const QString &filter)
{
    calls.append({OpenFiles, caption, dir, filter, QString(), 0, 0, parent != nullptr});
    return fileListAnswers.isEmpty() ? QStringList() : fileListAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(QWindow *parent, const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return nextFile(SaveFile, parent, caption, dir, filter);
}

QString ScriptedDialogs::existingDirectory(QWindow *parent, const QString &caption,
                                           const QString &dir, QFileDialog::Options options)
{
    // Shares its queue with the open and save dialogs, so answers must be queued in the order the
    // program asks: for a file and then a folder, the file's path goes first. It does not use
    // nextFile(), which records no options.
    calls.append({Folder, caption, dir, QString(), QString(), 0, int(options), parent != nullptr});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QMessageBox::StandardButton ScriptedDialogs::message(QWindow *parent, QMessageBox::Icon icon,
                                                     const QString &title, const QString &text,
                                                     QMessageBox::StandardButtons,
                                                     QMessageBox::StandardButton defaultButton)
{
    calls.append({Message, title, QString(), QString(), text, int(icon), 0, parent != nullptr});
    // The queued button is returned even if the box does not offer it, as the offered buttons are
    // neither checked nor recorded.
    return messageAnswers.isEmpty() ? defaultButton : messageAnswers.dequeue();
}

bool ScriptedDialogs::print(QWindow *parent, QPrinter *, const QString &title)
{
    calls.append({Print, title, QString(), QString(), QString(), 0, 0, parent != nullptr});
    return printAnswers.isEmpty() ? false : printAnswers.dequeue();
}
