/*
 * Runs the dialog that transfers an amount between the account handed in by SetDados and a second
 * account chosen here. The second account is held as a key in sequencial_conta_corrente, filled
 * either by resolving the typed number on exit or by the look-up; both paths end in mostraConta,
 * which also refreshes the exchange row. PesquisarConta says the typed number still has to be
 * resolved, and v_conta_duplicada says the look-up must be narrowed to that number. SetDados has
 * to run before the dialog is used, because the exchange row and the transfer read the account,
 * date and company it stores. B_OKClick gathers the fields into one DadosTransferencia, which is
 * checked, confirmed and then executed.
 */
#include "banking/U_Transferencia_Manual.h"

#include "banking/ContaCorrente.h"
#include "banking/TransferenciaManual.h"
#include "banking/U_Banco_Detalhe.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

TF_Transferencia_Manual *F_Transferencia_Manual = nullptr;

TF_Transferencia_Manual::TF_Transferencia_Manual(QWidget *Owner) : TFilter(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Transferencia_Manual"));
    SetCaption(QStringLiteral("Transferência Bancária"));
    B_OK->SetHint(QStringLiteral("Realiza transferência"));
    B_Cancela->SetHint(QStringLiteral("Cancela operação"));
    Panel *p = Client();
    RG_Operacao = new RadioGroup(p, QStringLiteral("RG_Operacao"), QStringLiteral("Operação"),
                                 {QStringLiteral("Enviar Transferência"), QStringLiteral("Receber Transferência")});
    // The index is set before OnClick is assigned, so this initial choice cannot reach
    // AtualizaCambio, which uses E_Conta, L_Indice and E_Cotacao while they are still uncreated.
    // Keep the two lines in this order.
    RG_Operacao->SetItemIndex(0);
    RG_Operacao->OnClick = [this](QObject *) { AtualizaCambio(); };
    p->AddRow(RG_Operacao);
    E_Empresa = new Edit(p, QStringLiteral("E_Empresa"));
    B_PesquisaEmpresa = new SpeedButton(p, QStringLiteral("B_PesquisaEmpresa"), QStringLiteral("..."));
    L_Empresa = new Label(p, QStringLiteral("L_Empresa"), QString());
    p->AddRow(QStringLiteral("Empresa"), Linha(p, {E_Empresa, B_PesquisaEmpresa, L_Empresa}));
    E_Conta = new Edit(p, QStringLiteral("E_Conta"));
    B_PesquisaConta = new SpeedButton(p, QStringLiteral("B_PesquisaConta"), QStringLiteral("..."));
    L_Conta = new Label(p, QStringLiteral("L_Conta"), QStringLiteral("-"));
    p->AddRow(QStringLiteral("Conta"), Linha(p, {E_Conta, B_PesquisaConta, L_Conta}));
    L_Indice = new Label(p, QStringLiteral("L_Indice"), QString());
    L_Cambio = new Label(p, QStringLiteral("L_Cambio"), QStringLiteral("Câmbio de "));
    E_Cotacao = new Edit(p, QStringLiteral("E_Cotacao"));
    p->AddRow(QStringLiteral("Índice"), Linha(p, {L_Indice, L_Cambio, E_Cotacao}));
    L_Banco = new Label(p, QStringLiteral("L_Banco"), QStringLiteral("-"));
    p->AddRow(QStringLiteral("Banco"), L_Banco);
    L_Agencia = new Label(p, QStringLiteral("L_Agencia"), QStringLiteral("-"));
    p->AddRow(QStringLiteral("Agência"), L_Agencia);
    E_Historico = new Edit(p, QStringLiteral("E_Historico"));
    B_PesquisaHistorico = new SpeedButton(p, QStringLiteral("B_PesquisaHistorico"), QStringLiteral("..."));
    L_Historico = new Label(p, QStringLiteral("L_Historico"), QString());
    p->AddRow(QStringLiteral("Histórico"), Linha(p, {E_Historico, B_PesquisaHistorico, L_Historico}));
    E_Documento = new Edit(p, QStringLiteral("E_Documento"));
    p->AddRow(QStringLiteral("Documento"), E_Documento);
    E_Complemento = new Edit(p, QStringLiteral("E_Complemento"));
    E_Complemento->setMaxLength(40);
    p->AddRow(QStringLiteral("Complemento"), E_Complemento);
    E_Valor = new Edit(p, QStringLiteral("E_Valor"));
    E_Valor->SetNumerico(13, 2);
    E_Cotacao->SetNumerico(9, 6);
    p->AddRow(QStringLiteral("Valor"), E_Valor);

    // textEdited fires for the user's typing but not for text set by code, so filling E_Conta from
    // mostraConta does not ask for a new search. The company field is included because the account
    // number is resolved within the typed company: changing it makes the number on screen open
    // again, to be resolved at the next exit from E_Conta.
    for (Edit *e : {E_Empresa, E_Conta})
        QObject::connect(e, &QLineEdit::textEdited, this, [this] {
            PesquisarConta = true;
            v_conta_duplicada = false;
        });
    E_Conta->OnExit = [this](QObject *s) { E_ContaExit(s); };
    E_Empresa->OnExit = [this](QObject *s) { E_EmpresaExit(s); };
    E_Historico->OnExit = [this](QObject *s) { E_HistoricoExit(s); };
    B_PesquisaConta->OnClick = [this](QObject *s) { B_PesquisaContaClick(s); };
    LigaTeclaF3(E_Conta, B_PesquisaConta);
    B_PesquisaEmpresa->OnClick = [this](QObject *s) { B_PesquisaEmpresaClick(s); };
    LigaTeclaF3(E_Empresa, B_PesquisaEmpresa);
    B_PesquisaHistorico->OnClick = [this](QObject *s) { B_PesquisaHistoricoClick(s); };
    LigaTeclaF3(E_Historico, B_PesquisaHistorico);
    resize(520, 420);
}

// Gives the typed company as a number, or null when the text is empty or not entirely numeric: "
// 12 " gives 12, "12a" gives null. Callers pass the null on to the account searches and to the
// transfer data.
Variant TF_Transferencia_Manual::empresaDigitada() const
{
    bool numero = false;
    const qlonglong e = E_Empresa->Text().trimmed().toLongLong(&numero);
    return numero ? Variant(e) : Variant();
}

// The four fields are stored first because the calls below read them: the caption needs the date,
// and AtualizaCambio needs the account, company and date. E_EmpresaExit is called by hand to fill
// the company name, since setting the text does not run the exit handler. The other account thus
// starts in the same company as the list's.
void TF_Transferencia_Manual::SetDados(const QString &p_NumeroContaMovimento, const Variant &p_SeqContaMovimento,
                                       DateTime p_DataMovimento, const Variant &p_Empresa)
{
    NumeroContaMovimento = p_NumeroContaMovimento;
    SeqContaMovimento = p_SeqContaMovimento;
    DataMovimento = p_DataMovimento;
    EmpresaMovimento = p_Empresa;
    E_Empresa->SetText(p_Empresa.toString());
    E_EmpresaExit(E_Empresa);
    L_Cambio->SetCaption(QStringLiteral("Câmbio de ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataMovimento));
    AtualizaCambio();
}

// Works out which account is the origin and which the destination, then compares their currencies.
// It depends on the operation, the other account's number and key and the typed company, so it has
// to run after those are in place.
void TF_Transferencia_Manual::AtualizaCambio()
{
    const ContaTransferencia lista{NumeroContaMovimento, SeqContaMovimento, EmpresaMovimento};
    const ContaTransferencia outra{E_Conta->Text(), sequencial_conta_corrente, empresaDigitada()};
    const bool receber = RG_Operacao->ItemIndex() == 1;
    // Receiving swaps the roles. If the list's account has index 1 and the other has index 2,
    // sending gives origin 1 and destination 2, so the rate of index 2 is read; receiving gives
    // origin 2 and destination 1, so the rate of index 1 is read.
    const Variant origem = IndiceConta(receber ? outra : lista);
    const Variant destino = IndiceConta(receber ? lista : outra);
    // An account whose index is null keeps the row hidden, just as equal currencies do. Comparing
    // as text makes 1 and "1" equal whatever type each variant holds.
    const bool mostra = !origem.isNull() && !destino.isNull() && origem.toString() != destino.toString();
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from Label and Edit pointers.
    for (QWidget *w : {static_cast<QWidget *>(L_Indice), static_cast<QWidget *>(L_Cambio),
                       static_cast<QWidget *>(E_Cotacao)})
        w->setVisible(mostra);
    if (!mostra) {
        L_Indice->SetCaption(QString());
        E_Cotacao->SetText(QStringLiteral("0,00"));
        return;
    }
    // The rate falls back to 1 in two places: COALESCE covers an index without a value on the
    // date, and the IsEmpty test covers an index that is not in the table.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT I.DESCRICAO, COALESCE(KAVRO_FIN.VALOR_INDICE(I.CODIGO_INDICE, CAST(:data AS date)), 1) "
                                 "FROM KAVRO_FIN.INDICE I WHERE I.CODIGO_INDICE = :indice"));
    q.ParamByName(QStringLiteral("data")).SetAsDateTime(DataMovimento);
    q.ParamByName(QStringLiteral("indice")).SetValue(destino);
    q.Open();
    L_Indice->SetCaption(q.IsEmpty() ? QString() : q.Fields(0).AsString());
    E_Cotacao->SetText(FormatFloat(QStringLiteral(",0.00"), q.IsEmpty() ? 1.0 : q.Fields(1).AsFloat()));
}

// Drops the key together with the labels that describe it, so no name stays on screen for an
// account that is no longer chosen. The text in E_Conta and the exchange row are left as they are.
void TF_Transferencia_Manual::limpaConta()
{
    sequencial_conta_corrente = Variant();
    for (Label *l : {L_Conta, L_Banco, L_Agencia})
        l->SetCaption(QStringLiteral("-"));
}

// Puts an account on screen from its key. The key and the number must be set before
// AtualizaCambio, which reads both. comEspaco decides whether a blank separates code and name:
// code "12" and name "Centro" show as "12 Centro" with it and "12Centro" without.
void TF_Transferencia_Manual::mostraConta(const Variant &chave, bool comEspaco)
{
    const ContaCorrenteMostrada c = LeContaCorrente(chave);
    const QString sep = comEspaco ? QStringLiteral(" ") : QString();
    sequencial_conta_corrente = chave;
    E_Conta->SetText(c.Numero);
    L_Conta->SetCaption(c.Nome);
    L_Banco->SetCaption(c.CodigoBanco + sep + c.NomeBanco);
    L_Agencia->SetCaption(c.CodigoAgencia + sep + c.NomeAgencia);
    AtualizaCambio();
}

void TF_Transferencia_Manual::E_ContaExit(QObject *)
{
    if (!PesquisarConta)
        return;
    // Cleared before the search, so leaving the field again without typing, or losing focus to a
    // message or the look-up, does not resolve the same number twice.
    PesquisarConta = false;
    if (E_Conta->Text().trimmed().isEmpty()) {
        limpaConta();
        // An emptied field returns the key to 0, the value it has when the dialog is created,
        // whereas limpaConta alone leaves it null.
        sequencial_conta_corrente = 0;
        return;
    }
    const ContaDigitada conta = ResolveContaDigitada(E_Conta->Text(), empresaDigitada());
    if (conta.Falhou) {
        limpaConta();
        return;
    }
    if (conta.Duplicada) {
        // The flag has to be set before the look-up is called, because that handler reads it to
        // restrict the list to the accounts sharing the typed number.
        v_conta_duplicada = true;
        B_PesquisaContaClick(B_PesquisaConta);
    } else if (conta.Chave.isNull()) {
        Dialogs::MessageDlg(QStringLiteral("Conta não encontrada! Por favor, verifique!"), MsgDlgType::Error, mbOK);
        E_Conta->setFocus();
    } else {
        mostraConta(conta.Chave, false);
    }
}

// Serves both the button and a duplicated number found by E_ContaExit. With v_conta_duplicada set
// the typed number narrows the search; otherwise an empty number is passed.
void TF_Transferencia_Manual::B_PesquisaContaClick(QObject *)
{
    const Variant chave = TF_PesquisaGlobal5->Open(
        PesquisaContaSQL(empresaDigitada(), v_conta_duplicada ? E_Conta->Text() : QString()), 4, 1,
        1, pgWordSearch);
    if (chave.isNull()) {
        // Null means nothing was chosen. The single blank counts as an empty field in E_ContaExit,
        // which trims the text before testing it.
        E_Conta->SetText(QStringLiteral(" "));
        limpaConta();
        return;
    }
    v_conta_duplicada = false;
    // The key is now known exactly, so the number must not be resolved again on exit; for a
    // duplicated number that would open the look-up once more.
    PesquisarConta = false;
    mostraConta(chave, true);
}

// Runs on every exit, whether or not the code was changed, and an empty field is looked up like
// any other text. An unknown code clears the name, shows the message and puts the focus back in
// the field.
void TF_Transferencia_Manual::E_EmpresaExit(QObject *)
{
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                           QStringLiteral("CODIGO_EMPRESA"), QString(), E_Empresa->Text().trimmed());
    if (nome.isNull()) {
        L_Empresa->SetCaption(QString());
        Dialogs::MessageDlg(QStringLiteral("Código Empresa Inexistente! "), MsgDlgType::Error, mbOK);
        E_Empresa->setFocus();
        return;
    }
    L_Empresa->SetCaption(nome.toString());
}

void TF_Transferencia_Manual::E_HistoricoExit(QObject *)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT DESCRICAO FROM KAVRO_FIN.HISTORICO_BANCARIO "
                                 "WHERE CODIGO_HISTORICO_BANCARIO = :codigo AND TRANSFERENCIA = 1"));
    // Text that is not a number is bound as null, which equals no code in SQL, so the query
    // returns no row and the description is simply cleared without a message. A historic not
    // marked for transfers ends the same way.
    bool numero = false;
    const qlonglong codigo = E_Historico->Text().trimmed().toLongLong(&numero);
    q.ParamByName(QStringLiteral("codigo")).SetValue(numero ? Variant(codigo) : Variant());
    q.Open();
    L_Historico->SetCaption(q.IsEmpty() ? QString() : q.Fields(0).AsString());
}

namespace {

// The shared look-up with word search on its first column; null when cancelled.
Variant pesquisa(const char *sql, int resultado)
{
    // The look-up form is shared, so its statement, result column and search mode are all set
    // again on each call. resultado counts the select list from 1: the company search returns
    // column 1, the historic search column 2, in both cases the code.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(sql));
    TF_PesquisaGlobal->ResultField = resultado;
    TF_PesquisaGlobal->WordSearch = true;
    return TF_PesquisaGlobal->Open();
}

} // namespace

void TF_Transferencia_Manual::B_PesquisaEmpresaClick(QObject *)
{
    const Variant codigo = pesquisa(R"(SELECT CODIGO_EMPRESA AS "Código", RAZAO_SOCIAL AS "Razão Social"
  FROM KAVRO_FIS.EMPRESA
 WHERE RAZAO_SOCIAL LIKE :WordSearch)",
                                    1);
    if (codigo.isNull())
        return;
    E_Empresa->SetText(codigo.toString());
    // Text set by code does not fire textEdited, so the two flags are set here as typing would set
    // them, and the account number is resolved again for the chosen company.
    PesquisarConta = true;
    v_conta_duplicada = false;
    E_EmpresaExit(E_Empresa);
}

void TF_Transferencia_Manual::B_PesquisaHistoricoClick(QObject *)
{
    const Variant codigo = pesquisa(R"(SELECT DESCRICAO AS "Histórico", CODIGO_HISTORICO_BANCARIO AS "Código"
  FROM KAVRO_FIN.HISTORICO_BANCARIO
 WHERE TRANSFERENCIA = 1
   AND DESCRICAO LIKE :WordSearch)",
                                    2);
    if (codigo.isNull())
        return;
    E_Historico->SetText(codigo.toString());
    E_HistoricoExit(E_Historico);
}

// Collects the fields, has them checked, asks for confirmation and only then executes. Only
// RecusaBanco is caught around the check and the execution; other exceptions pass through to the
// caller.
void TF_Transferencia_Manual::B_OKClick(QObject *)
{
    DadosTransferencia t;
    t.Data = DataMovimento;
    t.Receber = RG_Operacao->ItemIndex() == 1;
    t.ContaLista = {NumeroContaMovimento, SeqContaMovimento, EmpresaMovimento};
    t.OutraConta = {E_Conta->Text(), sequencial_conta_corrente, empresaDigitada()};
    t.Historico = E_Historico->Text().trimmed();
    double valor = 0, cotacao = 0;
    // The thousands points are removed before conversion, so "1.234,56" is read from "1234,56".
    TryStrToFloat(E_Valor->Text().remove(u'.'), valor);
    // isHidden reflects the setVisible call made by AtualizaCambio rather than whether the window
    // is on screen. While the exchange row is hidden the rate goes on as 0.
    if (!E_Cotacao->isHidden())
        TryStrToFloat(E_Cotacao->Text().remove(u'.'), cotacao);
    t.Valor = Currency::fromDouble(valor);
    t.Cotacao = cotacao;
    t.Documento = E_Documento->Text();
    t.Complemento = E_Complemento->Text();
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // What the clerk typed is checked before he is asked.
    try {
        VerificaTransferencia(base, t);
    } catch (const RecusaBanco &r) {
        MostraRecusaBanco(r);
    }
    if (Dialogs::MessageDlg(QStringLiteral("Deseja executar essa Transferência Bancária?"), MsgDlgType::Confirmation,
                            mbYesNo) != ModalResult::Yes) {
        // Any answer but Yes ends the dialog with Cancel, before anything has been executed.
        SetModalResult(ModalResult::Cancel);
        return;
    }
    try {
        ExecutaTransferencia(base, t);
    } catch (const RecusaBanco &r) {
        MostraRecusaBanco(r);
    }
    Dialogs::MessageDlg(QStringLiteral("Transferência Bancária Concluída!"), MsgDlgType::Information, mbOK);
    SetModalResult(ModalResult::OK);
}
