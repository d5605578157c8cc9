/*
 * Dialog where the user picks the program that opens generated files, and stores its path in the
 * settings file. The path box is refilled from the settings each time the dialog is shown. The
 * browse button fills the box through a replaceable chooser, which is the native file dialog by
 * default. Salvar writes whatever the box holds. A save failure reported as AppError is shown as
 * an error message, and the dialog stays open.
 */
#include "tools/gui/TFrmEditorTexto.h"

#include "app/AppError.h"
#include "app/EditorPath.h"
#include "frames/UserDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {
namespace {

const QString kTitle =
    QStringLiteral(u"Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos");

// The filter limits the dialog to executables: "*.exe" on Windows, and every file elsewhere, where
// programs have no extension.
QString chooseProgram(QWidget* parent)
{
#ifdef Q_OS_WIN
    const QString filter = QStringLiteral("Aplicativos (*.exe)");
#else
    // Programs here carry no extension.
    const QString filter = QStringLiteral("Aplicativos (*)");
#endif
    return QFileDialog::getOpenFileName(parent, kTitle, QString(), filter);
}

} // namespace

TFrmEditorTexto::TFrmEditorTexto(const QString& settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(settingsFile), chooser_(chooseProgram)
{
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* band = new QLabel(kTitle, this);
    band->setObjectName(QStringLiteral("band"));
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(QStringLiteral("background: #1f3b5a; color: white; font-weight: bold; "
                                       "padding: 6px;"));
    layout->addWidget(band);

    QString explanation = QStringLiteral(
        u"Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo Gerado,\r"
        u"para visualizar o arquivo basta dar um duplo clique no arquivo desejado\r\r"
        u"Ex: C:\\windows\\notepad.exe");
    // The text is written with carriage returns, and replacing them with newlines makes the label
    // break lines at those points.
    auto* text = new QLabel(explanation.replace(u'\r', u'\n'), this);
    text->setObjectName(QStringLiteral("explanation"));
    layout->addWidget(text);

    auto* group = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    auto* row = new QHBoxLayout(group);
    edCaminho = new QLineEdit(group);
    btProcurar = new QPushButton(QStringLiteral("..."), group);
    row->addWidget(edCaminho);
    row->addWidget(btProcurar);
    layout->addWidget(group);

    btSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    layout->addLayout(buttons);

    connect(btProcurar, &QPushButton::clicked, this, &TFrmEditorTexto::procurar);
    connect(btSalvar, &QPushButton::clicked, this, &TFrmEditorTexto::salvar);
    resize(620, 260);
}

void TFrmEditorTexto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The box is read on every show rather than once in the constructor, so reopening the dialog
    // discards unsaved typing and shows the stored value.
    edCaminho->setText(editorPath(settingsFile_));
}

void TFrmEditorTexto::procurar()
{
    // A null chooser behaves like a cancelled dialog: the box keeps its text.
    const QString chosen = chooser_ ? chooser_(this) : QString();
    if (!chosen.isEmpty())
        edCaminho->setText(QDir::toNativeSeparators(chosen));
}

void TFrmEditorTexto::salvar()
{
    try {
        // The box text is saved exactly as it stands, including when it is empty; only an AppError
        // thrown by saveEditorPath is caught.
        saveEditorPath(settingsFile_, edCaminho->text());
        UserMessage saved;
        // The success note has no icon, while the failure path uses attentionMessage with the
        // error icon.
        saved.icon = UserMessage::Icon::None;
        saved.text = QStringLiteral(u"Parâmetro Salvo Com Sucesso!");
        UserDialogs::showMessage(this, saved);
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

} // namespace sigfis::gui
