/*
 * Lists audit rows for a period and a table chosen by the user. The constructor builds the filter,
 * the query and the grid, and FormCreate fills in the starting filter. Nothing here runs the query
 * until the search button is pressed or the final date loses focus; both paths end in
 * b_executaClick, which checks the dates, binds the filter and reopens the query behind the grid.
 * The table names serve twice, as filter items and as a query parameter.
 */
#include "entities/core/U_Historico_Entidade.h"

#include "entities/core/EntidadeListaSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

TF_Historico_Entidade *F_Historico_Entidade = nullptr;

namespace {

// A date edit without time, as typed: dd/mm/yyyy.
const QString MascaraData = QStringLiteral("!99/99/9999;1; ");
// The text of a date edit with nothing typed: the mask keeps its slashes and puts a blank for each
// missing digit, so a plain empty test would not match. It must stay in step with MascaraData.
const QString DataVazia = QStringLiteral("  /  /    ");

} // namespace

const QStringList &TabelasHistoricoEntidade()
{
    // Built on the first call and shared afterwards. In the filter TODAS_TABELAS takes index 0, so
    // KAVRO_PEC.PECUARISTA is item 1 and KAVRO_VEN.CNAE_CLIENTE, the last of the 17, is item 17.
    static const QStringList tabelas{
        QStringLiteral("KAVRO_PEC.PECUARISTA"),           QStringLiteral("KAVRO_PEC.ASSESSOR_PECUARIO"),
        QStringLiteral("KAVRO_FIN.REPRESENTANTE"),        QStringLiteral("KAVRO_COOP.COOPERADO"),
        QStringLiteral("KAVRO_VEN.TRANSPORTADORA"),       QStringLiteral("KAVRO_VEN.ENTIDADE"),
        QStringLiteral("KAVRO_RH.FUNCIONARIO"),           QStringLiteral("KAVRO_FIN.CLIENTE"),
        QStringLiteral("KAVRO_MAT.FORNECEDOR"),           QStringLiteral("KAVRO_VEN.TRANSPORTADORA_SEGURO"),
        QStringLiteral("KAVRO_FIN.INSTRUCAO_CLIENTE"),    QStringLiteral("KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE"),
        QStringLiteral("KAVRO_VEN.LINHA_CLIENTE"),        QStringLiteral("KAVRO_FIN.CLIENTE_ETIQUETA"),
        QStringLiteral("KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE"), QStringLiteral("KAVRO_FIN.CLIENTE_TABELA_PRECO"),
        QStringLiteral("KAVRO_VEN.CNAE_CLIENTE")};
    return tabelas;
}

TF_Historico_Entidade::TF_Historico_Entidade(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("F_Historico_Entidade"));
    SetCaption(QStringLiteral("Histórico de alterações Efetuadas..."));
    MainTableHistorico = new Query(QStringLiteral("Data_Base"), this);
    MainTableHistorico->setObjectName(QStringLiteral("MainTable"));
    MainTableHistorico->SQL.SetText(QString::fromUtf8(EntidadeListaSQL::Historico));

    cboTabela = new ComboBox(Client(), QStringLiteral("cboTabela"),
                             QStringList{QString::fromLatin1(TODAS_TABELAS)} + TabelasHistoricoEntidade());
    dtAlteracaoInicial = new Edit(Client(), QStringLiteral("dtAlteracaoInicial"));
    dtAlteracaoFinal = new Edit(Client(), QStringLiteral("dtAlteracaoFinal"));
    for (Edit *e : {dtAlteracaoInicial, dtAlteracaoFinal}) {
        e->SetEditMask(MascaraData);
        e->setMaximumWidth(100);
    }
    b_executa = new SpeedButton(Client(), QStringLiteral("b_executa"), QStringLiteral("..."));
    b_executa->SetHint(QStringLiteral("Pesquisar"));
    b_executa->OnClick = [this](QObject *s) { b_executaClick(s); };
    dtAlteracaoFinal->OnExit = [this](QObject *s) { dtAlteracaoFinalExit(s); };
    Client()->AddRow(QStringLiteral("Tabela"), cboTabela);
    Client()->AddRow(QStringLiteral("Data Inicial"), dtAlteracaoInicial);
    Client()->AddRow(QStringLiteral("Data Final"), Construtores::Linha(Client(), {dtAlteracaoFinal, b_executa}));

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), MainTableHistorico);
    DBGrid1->AddColumn(QStringLiteral("DATA_ALTERACAO"), QStringLiteral("Data"), 130, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    DBGrid1->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 90);
    DBGrid1->AddColumn(QStringLiteral("NOME_TABELA"), QStringLiteral("Tabela"), 220);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("Código Entidade"), 100);
    DBGrid1->AddColumn(QStringLiteral("NOME_CAMPO"), QStringLiteral("Campo"), 140);
    DBGrid1->AddColumn(QStringLiteral("VALOR_ANTERIOR"), QStringLiteral("Valor Anterior"), 180);
    DBGrid1->AddColumn(QStringLiteral("VALOR_ATUAL"), QStringLiteral("Valor Novo"), 180);
    DBGrid1->SetReadOnly(true);
    Client()->AddRow(DBGrid1);
    Grid = DBGrid1;

    // Of the list's tool bar only "Sair".
    for (SpeedButton *b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print, B_Localiza, B_Pesquisa_Principal})
        b->setVisible(false);
    // Hiding the buttons does not touch the menu, so its entries are switched off separately.
    for (MenuItem *m : {Novo1, Altera1, Exclui1, Filtro1, Imprime1})
        m->SetEnabled(false);
    KeyPreview = true;
    resize(1100, 480);
}

void TF_Historico_Entidade::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Today comes from the server, so a wrong workstation clock does not shift the period. Both
    // edits get the same day, and index 0 selects all tables.
    const QString hoje = FormatDateTime(QStringLiteral("dd/mm/yyyy"), RetornaDataHoraServidor());
    dtAlteracaoInicial->SetText(hoje);
    dtAlteracaoFinal->SetText(hoje);
    cboTabela->SetItemIndex(0);
}

void TF_Historico_Entidade::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    // Repeated after the base FormShow, so the buttons end up hidden whatever it did to them.
    for (SpeedButton *b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print, B_Localiza})
        b->setVisible(false);
    dtAlteracaoInicial->setFocus(Qt::OtherFocusReason);
}

void TF_Historico_Entidade::dtAlteracaoFinalExit(QObject *Sender)
{
    b_executaClick(Sender);
}

void TF_Historico_Entidade::b_executaClick(QObject *)
{
    // Compared through EditText, which includes the mask's blanks and slashes. Only a wholly blank
    // date is caught here, before StrToDate is reached. Each refusal returns before the query is
    // closed, so the rows of the previous search stay in the grid.
    if (dtAlteracaoInicial->EditText() == DataVazia || dtAlteracaoFinal->EditText() == DataVazia) {
        Dialogs::MessageDlg(QStringLiteral("Informe uma data inicial e final."), MsgDlgType::Information, mbOK);
        return;
    }
    const DateTime inicial = StrToDate(dtAlteracaoInicial->Text());
    const DateTime final_ = StrToDate(dtAlteracaoFinal->Text());
    // Equal dates pass, giving a period of one day, which is also what FormCreate sets up.
    if (inicial > final_) {
        Dialogs::MessageDlg(QStringLiteral("A data inicial não pode ser maior que a data final."),
                            MsgDlgType::Information, mbOK);
        return;
    }
    MainTableHistorico->Close();
    // The full list is bound on every search, even when one table is chosen. The choice travels
    // separately in NOME_TABELA as the item's text, so for the first item the statement receives
    // "<<TODAS>>" itself.
    MainTableHistorico->ParamByName(QStringLiteral("TABELAS")).SetAsStrings(TabelasHistoricoEntidade());
    MainTableHistorico->ParamByName(QStringLiteral("DATA_ALTERACAO_INICIAL")).SetAsDate(inicial);
    MainTableHistorico->ParamByName(QStringLiteral("DATA_ALTERACAO_FINAL")).SetAsDate(final_);
    MainTableHistorico->ParamByName(QStringLiteral("NOME_TABELA")).SetAsString(cboTabela->Text());
    MainTableHistorico->Open();
}
