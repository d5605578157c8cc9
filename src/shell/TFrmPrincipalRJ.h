#pragma once

#include "app/MainWindowSetup.h"
#include "app/Paths.h"
#include "mapping/MappingContext.h"

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace sigfis {
class Tdm;
class UserRegistry;
} // namespace sigfis

namespace sigfis::gui {

class TfrmGeraArquivoTXT;

// The main window: a frame whose menu and side bar open the other windows; the export and
// annex windows live in it as maximised child windows.
class TFrmPrincipalRJ : public QMainWindow {
    Q_OBJECT
public:
    TFrmPrincipalRJ(Tdm& dm, const UserRegistry& registry, QWidget* parent = nullptr);

    // Showing the window (once, at start): entity label, status panels, caption, migration.
    void FormShow();

    QMdiArea* mdiArea() const { return mdi_; }
    TfrmGeraArquivoTXT* exportForm() const;
    QLabel* LBLENTIDADE = nullptr;
    QLabel* panelYear = nullptr;
    QLabel* panelClient = nullptr;
    QLabel* panelSupplier = nullptr;
    const MainWindowSetup& setup() const { return setup_; }

public slots:
    void gerarArquivos(); // side bar "Gerar Arquivos"
    void anexos();        // side bar "ANEXOS": the annex list
    void sair();          // "Sair"
    void caminhoEditor(); // "Utilitários" / "Caminho do Editor de Texto (Bloco de Notas)"
    // "Relacionamento das Tabelas" and "Tabelas do TCE": each opens its window modally.
    void relacionamentoEntidades();
    void relacionamentoUnidades();
    void relacionamentoFontes();
    void relacionamentoReceita();
    void relacionamentoPlanoContas(); // "Relacionamento do Plano de Contas"
    void importarXls();               // "Utilitários" / "Importar XLS"
    void consultaItensReceita();
    void consultaItensDespesa();
    void cadastroResponsaveis(); // "Cadastro de Responsáveis     "
    void acertarEnvioDotacao();  // "Utilitários" / "Acertar Envio de Dotação Orçamentária"
    void acertaCadastrosDuplicados(); // "Utilitários" / "Acerta Cadastros Duplicador  (...)"

private:
    void buildMenu();
    QWidget* buildTopBand();
    QWidget* buildSideBar();
    // Closes the visible active child, then shows `form` as a maximised child window.
    void showChild(QWidget* form);
    // What the mapping windows work with; nothing (after telling the user) when the database
    // cannot be reached.
    std::optional<MappingContext> mappingContext();

    Tdm& dm_;
    const UserRegistry& registry_;
    QMdiArea* mdi_ = nullptr;
    MainWindowSetup setup_;
};

// The edit box with the focus is painted light green in every window; tag 99 and read-only boxes
// opt out.
QString focusColourStyleSheet();

// The program's icon, for its windows' title bars (the main window and its child frames).
QIcon programIcon();

} // namespace sigfis::gui
