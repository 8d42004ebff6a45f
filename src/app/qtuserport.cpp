/*
 * Implements the user port with Qt. Messages and questions become modal message boxes captioned
 * with the application name, parented to the active modal widget or else the active window. File
 * choices use QFileDialog, with filters converted from the pipe-separated form. Severities and
 * button sets map to Qt icons and standard buttons, and the clicked button maps back to an Answer.
 */
#include "qtuserport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace kelvo {

namespace {

QMessageBox::Icon iconOf(Severity severity)
{
    switch (severity) {
    case Severity::Plain: return QMessageBox::NoIcon;
    case Severity::Information: return QMessageBox::Information;
    case Severity::Warning: return QMessageBox::Warning;
    case Severity::Error: return QMessageBox::Critical;
    case Severity::Confirmation: return QMessageBox::Question;
    }
    // This is the result for a Severity value outside the listed cases.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesCancel: return QMessageBox::Yes | QMessageBox::Cancel;
    case Buttons::YesAbort: return QMessageBox::Yes | QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ok: return Answer::Ok;
    // Any button result not listed above, Cancel included, is treated as Cancel.
    default: return Answer::Cancel;
    }
}

int runBox(QWidget* parent, Severity severity, const std::string& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(iconOf(severity), QCoreApplication::applicationName(), QString::fromStdString(text), buttons,
                    parent);
    return box.exec();
}

} // namespace

QString qtFileFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Walks label/pattern pairs. For example, "Excel (*.xls)|*.xls|Tout|*.*" keeps "Excel (*.xls)"
    // as given because it already has "(", and builds "Tout (*.*)". Semicolons in patterns become
    // the spaces Qt expects.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << (label.contains(QLatin1Char('(')) ? label : label + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    // An odd trailing part is kept as its own entry when it is not blank; for example, "A|*.a|*.b"
    // ends with the entry "*.b".
    if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty())
        entries << parts.back().trimmed();
    return entries.join(QStringLiteral(";;"));
}

QWidget* QtUserPort::dialogParent()
{
    // Boxes and dialogues open over a modal dialogue when one is up, so they stack above it. With
    // no active window the parent is null.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtUserPort::message(Severity severity, const std::string& text)
{
    runBox(dialogParent(), severity, text, QMessageBox::Ok);
}

Answer QtUserPort::ask(Severity severity, const std::string& text, Buttons buttons)
{
    return answerOf(runBox(dialogParent(), severity, text, buttonsOf(buttons)));
}

std::optional<std::string> QtUserPort::chooseOpenFile(const std::string& title, const std::string& filter,
                                                      const std::string& folder)
{
    const QString file = QFileDialog::getOpenFileName(dialogParent(), QString::fromStdString(title),
                                                      QString::fromStdString(folder), qtFileFilter(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file.toStdString();
}

std::optional<std::string> QtUserPort::chooseSaveFile(const std::string& title, const std::string& filter,
                                                      const std::string& defaultSuffix, const std::string& folder)
{
    // A proposed file name starts the dialogue in its folder with the name filled in.
    const QFileInfo start(QString::fromStdString(folder));
    // An empty folder, or one naming an existing directory, is only a start folder; anything else
    // is a proposed file. For example, "/p/base de prix.xls" starts in "/p" with that name filled
    // in.
    const bool proposedFile = !folder.empty() && !start.isDir();
    QFileDialog dialog(dialogParent(), QString::fromStdString(title),
                       proposedFile ? start.absolutePath() : start.filePath(), qtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller refuses existing names itself with its own message.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString suffix = QString::fromStdString(defaultSuffix);
    // The suffix is accepted with or without a dot: ".xls" and "xls" both give "xls".
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (proposedFile)
        dialog.selectFile(start.fileName());
    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise the first selected
    // path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace kelvo
