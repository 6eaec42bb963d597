/*
 * Shows one bar-code type with a read-only grid of its lines and sends line changes to
 * TF_Config_Boleto. The type lives in MainTable and the lines in Q_Config_Boleto, which is read by
 * the type's key. ChamaCadastroConfigBoleto serves the three buttons and the double click; to add
 * or modify, it saves a type in editing, opens the line window, then reads the lines again. The
 * query's own events fill in a new line and refuse a wrong column name, so they also act on what
 * the line window inserts and posts.
 */
#include "boleto/configuracao/U_TipoCodBar.h"

#include "boleto/configuracao/ConfigBoleto.h"
#include "boleto/configuracao/ConfigBoletoSQL.h"
#include "boleto/configuracao/U_Config_Boleto.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"

TF_TipoCodBar *F_TipoCodBar = nullptr;

Q_Config_Boleto_Class::Q_Config_Boleto_Class(QObject *parent) : Query(QStringLiteral("Data_Base"), parent)
{
    setObjectName(QStringLiteral("Q_Config_Boleto"));
    SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::Linhas));
    // The rows come from a view, so the write statements are built from Tabela, which lists the
    // table's own columns; DESCRICAO_TIPO is not among them and is only shown.
    ComandosDaTabela(ConfigBoletoSQL::Tabela).Aplica(Upd_Config_Boleto);
    SetUpdateObject(&Upd_Config_Boleto);
    SetCachedUpdates(true);
}

TF_TipoCodBar::TF_TipoCodBar(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_TipoCodBar"));
    SetCaption(QStringLiteral("Tipo de CodBar"));
    DBEdit_Codigo = Campo(Client(), QStringLiteral("DBEdit_Codigo"), QStringLiteral("Código"),
                          QStringLiteral("ID_TIPO_CODBAR"));
    DBEdit_Codigo->SetReadOnly(true);
    DBEdit_Codigo->setFocusPolicy(Qt::NoFocus);
    DBEdit_Descricao = Campo(Client(), QStringLiteral("DBEdit_Descricao"), QStringLiteral("Descrição"),
                             QStringLiteral("DESCRICAO"));
    Chk_Padrao = Marca(Client(), QStringLiteral("Chk_Padrao"), QStringLiteral("Padrão"),
                       QStringLiteral("CODIGO_BARRA_PADRAO"));

    Q_Config_Boleto = new Q_Config_Boleto_Class(this);
    Q_Config_Boleto->AfterInsert += [this](DataSet &d) { Q_Config_BoletoAfterInsert(d); };
    Q_Config_Boleto->BeforePost += [this](DataSet &d) { Q_Config_BoletoBeforePost(d); };
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Config_Boleto);
    // The lines of each kind together, the kind's name first.
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 110);
    DBGrid1->AddColumn(QStringLiteral("ORDEM"), QStringLiteral("Ordem"), 50);
    DBGrid1->AddColumn(QStringLiteral("NOME_CAMPO"), QStringLiteral("Campo"), 170);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Campo"), 180);
    DBGrid1->AddColumn(QStringLiteral("POSICAO"), QStringLiteral("Posição"), 60);
    DBGrid1->AddColumn(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"), 60);
    DBGrid1->SetReadOnly(true);
    Client()->AddRow(DBGrid1);
    QWidget *barra = Barra(Client());
    bt_Adiciona = Botao(barra, QStringLiteral("bt_Adiciona"), QStringLiteral("Adiciona"));
    bt_Modifica = Botao(barra, QStringLiteral("bt_Modifica"), QStringLiteral("Modifica"));
    bt_Excluir = Botao(barra, QStringLiteral("bt_Excluir"), QStringLiteral("Exclui"));
    // One handler serves all three and tells them apart by Sender, which is why the double click
    // passes bt_Modifica.
    for (SpeedButton *b : {bt_Adiciona, bt_Modifica, bt_Excluir})
        b->OnClick = [this](QObject *s) { ChamaCadastroConfigBoleto(s); };
    DBGrid1->OnDblClick = [this](QObject *) { ChamaCadastroConfigBoleto(bt_Modifica); };
    FirstTabField = DBEdit_Descricao;
    resize(720, 420);
}

void TF_TipoCodBar::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // The member and the global share a name; both are set to this window's line form, which
    // FormDestroy frees.
    F_Config_Boleto = Form::CreateForm<TF_Config_Boleto>(this);
    ::F_Config_Boleto = F_Config_Boleto;
}

void TF_TipoCodBar::FormDestroy(QObject *Sender)
{
    if (F_Config_Boleto) {
        // Another type window may have put its own line form in the global since, and that one
        // must stay.
        if (::F_Config_Boleto == F_Config_Boleto)
            ::F_Config_Boleto = nullptr;
        F_Config_Boleto->Free();
        F_Config_Boleto = nullptr;
    }
    TF_DetailGrid2::FormDestroy(Sender);
}

void TF_TipoCodBar::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit_Descricao;
    TF_DetailGrid2::FormShow(Sender);
    reabreLinhas();
}

void TF_TipoCodBar::reabreLinhas()
{
    // Closed first so that Open runs the statement with the new key. Without a MainTable the key
    // is null, and an SQL comparison with null matches no line.
    Q_Config_Boleto->Close();
    Q_Config_Boleto->ParamByName(QStringLiteral("ID_TIPO_CODBAR"))
        .SetValue(MainTable ? MainTable->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value() : Variant());
    Q_Config_Boleto->Open();
}

void TF_TipoCodBar::ChamaCadastroConfigBoleto(QObject *Sender)
{
    if (!MainTable)
        return;
    const bool editando = MainTable->State() == DataSetState::Insert || MainTable->State() == DataSetState::Edit;
    if (Sender == bt_Excluir) {
        if (Q_Config_Boleto->IsEmpty())
            return;
        F_Config_Boleto->ExcluiRegistro(Q_Config_Boleto);
        // A type in browse is put into editing once the deletion call returns; one being inserted
        // or edited stays as it is.
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        return;
    }
    if (Sender == bt_Modifica && Q_Config_Boleto->IsEmpty())
        return;
    if (editando) {
        // The type is saved first so that lines written from their own window belong to a stored
        // type; if that leaves it in browse, it returns to editing.
        Grava();
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
    }
    // A bookmark does not outlive the reopening: the line is found by its key.
    const Variant atual = Q_Config_Boleto->IsEmpty()
                              ? Variant()
                              : Q_Config_Boleto->FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO")).Value();
    if (Sender == bt_Adiciona)
        F_Config_Boleto->NovoRegistro(Q_Config_Boleto);
    else
        F_Config_Boleto->AlteraRegistro(Q_Config_Boleto);
    // Reopening reads what the line window saved, with DESCRICAO_TIPO from the view, but loses the
    // position, which is restored below.
    reabreLinhas();
    if (!atual.isNull())
        Q_Config_Boleto->Locate(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"), atual);
}

void TF_TipoCodBar::Q_Config_BoletoAfterInsert(DataSet &Linha)
{
    Linha.FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CONFIG_BOLETO")));
    const Variant tipo = MainTable->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    Linha.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(tipo);
    Field &kind = Linha.FieldByName(QStringLiteral("TIPO"));
    const int tipoLinha = kind.IsNull() ? 0 : kind.AsInteger();
    kind.SetAsInteger(tipoLinha);
    Linha.FieldByName(QStringLiteral("ORDEM")).SetAsInteger(ProximaOrdemConfigBoleto(tipo, tipoLinha));
}

void TF_TipoCodBar::Q_Config_BoletoBeforePost(DataSet &Linha)
{
    if (!NomeCampoModalidadeValido(Linha.FieldByName(QStringLiteral("NOME_CAMPO")).AsString())) {
        Dialogs::MessageDlg(QStringLiteral("Nome de Campo Inválido!"), MsgDlgType::Error, mbOK);
        // Abort leaves the post undone and the line still in editing, so the name can be
        // corrected; the warning on leaving the field does not stop a save, this does.
        throw Abort();
    }
}
