/*
 * Shows the recorded changes of one purchase invoice in a read-only grid. The constructor builds
 * the query and the grid; FormShow opens the query, and its BeforeOpen handler binds the invoice
 * number held at that moment. SetSequencialNota must therefore be called before the window is
 * shown.
 */
#include "purchases/invoices/U_HistoricoAlteracaoNFEntrada.h"

#include "foundation/forms/U_EntryGrid.h"
#include "purchases/invoices/NotasEntradaSQL.h"

TF_HistoricoAlteracaoNFEntrada::TF_HistoricoAlteracaoNFEntrada(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_HistoricoAlteracaoNFEntrada"));
    SetCaption(QString::fromUtf8("Histórico de alterações Efetuadas..."));
    Q_Historico = new Query(QStringLiteral("Data_Base"), this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->SQL.SetText(QString::fromUtf8(NotasEntradaSQL::Historico));
    // Binding at opening time, not in the constructor, matters because FSequencialNota is still 0
    // while the window is being built.
    Q_Historico->BeforeOpen += [this](DataSet &) {
        Q_Historico->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetAsFloat(FSequencialNota);
    };
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Historico);
    DBGrid1->SetReadOnly(true);
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"DATA", "Data", 120},         {"USUARIO", "Usuário", 90},          {"NOME_TABELA", "Tabela", 140},
                   {"NOME_CAMPO", "Campo", 150}, {"VALOR_ANTERIOR", "Valor Anterior", 180}, {"VALOR_NOVO", "Valor Novo", 180}};
    for (const auto &c : colunas)
        DBGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid1, c); };
    Client()->AddRow(DBGrid1);
}

void TF_HistoricoAlteracaoNFEntrada::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    // Closing first makes the query run again at each showing, with the invoice number set by
    // then.
    Q_Historico->Close();
    Q_Historico->Open();
}
