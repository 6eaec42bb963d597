/*
 * Edits one layout line through controls bound by field name to the dataset that TF_TipoCodBar
 * hands over, reached here as MainTable. The column name can be typed or picked from the catalogue
 * look-up. Leaving the field only warns about a wrong name; the refusal to save it sits in the
 * BeforePost handler of the lines query.
 */
#include "boleto/configuracao/U_Config_Boleto.h"

#include "boleto/configuracao/ConfigBoleto.h"
#include "boleto/configuracao/ConfigBoletoSQL.h"

#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

TF_Config_Boleto *F_Config_Boleto = nullptr;

TF_Config_Boleto::TF_Config_Boleto(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Config_Boleto"));
    SetCaption(QStringLiteral("Detalhes Pagamento Eletrônico"));
    DBEdit1 = Campo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Ordem"), QStringLiteral("ORDEM"));
    DBEdit2 = new DBEdit(Client(), QStringLiteral("DBEdit2"), nullptr, QStringLiteral("NOME_CAMPO"));
    B_Campo = new SpeedButton(Client(), QStringLiteral("B_Campo"), QStringLiteral("..."));
    B_Campo->SetHint(QStringLiteral("Pesquisa Proprietário"));
    Client()->AddRow(QStringLiteral("Campo"), Linha(Client(), {DBEdit2, B_Campo}));
    LigaTeclaF3(DBEdit2, B_Campo);
    DBEdit3 = Campo(Client(), QStringLiteral("DBEdit3"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    DBEdit4 = Campo(Client(), QStringLiteral("DBEdit4"), QStringLiteral("Posição"), QStringLiteral("POSICAO"));
    DBEdit5 = Campo(Client(), QStringLiteral("DBEdit5"), QStringLiteral("Tamanho"), QStringLiteral("TAMANHO"));
    // The stored values match the captions by position: the first choice writes 0 and the second
    // writes 1.
    DBRadioGroup1 = new DBRadioGroup(Client(), QStringLiteral("DBRadioGroup1"), QStringLiteral(" Tipo "),
                                     {QStringLiteral("Código Barra"), QStringLiteral("Linha Digitável")}, nullptr,
                                     QStringLiteral("TIPO"), {QStringLiteral("0"), QStringLiteral("1")});
    Client()->AddRow(DBRadioGroup1);
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    B_Campo->OnClick = [this](QObject *s) { B_CampoClick(s); };
    FirstTabField = DBEdit2;
    resize(460, 260);
}

void TF_Config_Boleto::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_Config_Boleto::DBEdit2Exit(QObject *)
{
    // In browse the line is not being edited, so there is no new name to check and no field may be
    // written.
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    const QString nome = MainTable->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
    if (nome.isEmpty())
        return;
    if (!NomeCampoModalidadeValido(nome)) {
        Dialogs::MessageDlg(QStringLiteral("Nome de Campo Inválido!"), MsgDlgType::Error, mbOK);
        return;
    }
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO"));
    // Just an inserted line with an empty description takes the name, so a text already typed, or
    // that of an existing line, is kept.
    if (MainTable->State() == DataSetState::Insert && descricao.AsString().isEmpty())
        descricao.SetAsString(nome);
}

void TF_Config_Boleto::B_CampoClick(QObject *)
{
    if (!MainTable || !TF_PesquisaGlobal)
        return;
    // TF_PesquisaGlobal is shared with the bank look-up, which uses ResultField 2 and WordSearch
    // true, so the settings are made anew before Open.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::PesquisaColunas));
    TF_PesquisaGlobal->ResultField = 1;
    TF_PesquisaGlobal->WordSearch = false;
    const Variant nome = TF_PesquisaGlobal->Open();
    if (nome.isNull())
        return;
    // A line in browse has to enter editing before its field can be written; a look-up without a
    // choice has returned above and leaves the line untouched.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("NOME_CAMPO")).SetValue(nome);
}
