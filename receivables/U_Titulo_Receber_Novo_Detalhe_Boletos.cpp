// The "Boleto" tab of the receivable detail window: the title's stored
// boletos and the actions on them ("Visualiza", "Envia", "Atualizar",
// "Substituir", "Complementar"), the boleto batch the list runs through
// "Atualizar", and the boleto of the PEFIN notice ("Visualiza" on
// "Serasa/PEFIN"). The boletos themselves are made, stored and shown by the
// boleto windows; these handlers decide whether a window may be opened, what
// it is handed and what is read back.

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Notify.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "receivables/TituloReceberBoletoRegras.h"
#include "receivables/TituloReceberDetalheSQL.h"
#include "receivables/U_Titulo_Receber_Novo.h"

#include <QFileInfo>

#include <memory>

namespace Boleto = TituloReceberBoleto;

namespace {

// Literals here hold accented Portuguese in UTF-8, so they must go through this helper; a Latin-1
// conversion would garble text such as "Criação".
QString S(const char *t) { return QString::fromUtf8(t); }

// An error's text (the product's errors give theirs in UTF-8).
QString Mensagem(const std::exception &e) { return QString::fromUtf8(e.what()); }

// Runs one statement that returns no rows. Binds pairs each parameter name, written without its
// colon, with a value: {"chave", x} fills :chave. Errors are not caught here, so a failure leaves
// the caller's remaining steps undone.
void ExecutaSQL(const char *Sql, BindsSQL Binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(Sql));
    for (const auto &[nome, v] : Binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q.ExecSQL();
}

// The order is newest first, with the higher id winning when two boletos share a creation date.
// btnEnviaClick depends on it, since it takes the first row as the boleto to send. The CASE labels
// any origin other than 'A', null included, as "Manual".
const char *const BoletosDoTitulo = R"(SELECT B.ID_TITULO_RECEBER_BOLETO, B.SEQUENCIAL_TITULO_RECEBER, B.NOME_ARQUIVO,
       B.USUARIO_CRIACAO, B.DATA_CRIACAO, B.ORIGEM,
       CASE WHEN B.ORIGEM = 'A' THEN 'Faturamento' ELSE 'Manual' END DESCRICAO_ORIGEM,
       B.VALOR_BOLETO, B.JUSTIFICATIVA
  FROM KAVRO_FIN.TITULO_RECEBER_BOLETO B
 WHERE B.SEQUENCIAL_TITULO_RECEBER = :chave
 ORDER BY B.DATA_CRIACAO DESC, B.ID_TITULO_RECEBER_BOLETO DESC)";

// The value printed on the stored boleto was changed by an instruction.
const char *const InstrucaoValor = R"(SELECT I.ID_INSTRUCAO_TITULO
  FROM KAVRO_FIN.INSTRUCAO_TITULO I
  JOIN KAVRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
 WHERE I.SEQUENCIAL_TITULO_RECEBER = :chave
   AND IC.CAMPO_MODIFICACAO = 'V'
   AND IC.TIPO_COMPLEMENTO = 'N'
   AND IC.ATUALIZA_TITULO = 1
   AND EXISTS (SELECT 1 FROM KAVRO_FIN.TITULO_RECEBER_BOLETO B WHERE B.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER)
 LIMIT 1)";

// An existence test: the selected constant is never null, so a null answer from ValorSQL can only
// mean that no conversion item of origin 'B' has this title as its destination.
const char *const VerificaConversao = R"(SELECT 1 FROM KAVRO_FIN.ITEM_CONVERSAO_RECEBER
 WHERE SEQUENCIAL_TITULO_DESTINO = :chave AND ORIGEM = 'B' LIMIT 1)";

// The number of an electronic invoice of the title that is not authorised.
const char *const NotaNaoAutorizada = R"(SELECT NF.NUMERO_DOCUMENTO
  FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
  JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
 WHERE R.SEQUENCIAL_TITULO_RECEBER = :chave
   AND NF.SITUACAO IS DISTINCT FROM 'A'
 ORDER BY NF.NUMERO_DOCUMENTO
 LIMIT 1)";

// Both conditions must hold for a row to come back: the company has ENVIAR_EMAIL_BOLETO = 1 and
// its configured text belongs to process 1. Otherwise btnEnviaClick leaves the notification
// window's subject and message as they were.
const char *const AutoTexto = R"(SELECT A.ASSUNTO, A.MENSAGEM
  FROM KAVRO_FIN.PARAMETROS P
  JOIN KAVRO.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO AND A.ID_PROCESSO_NOTIFICACAO = 1
 WHERE P.CODIGO_EMPRESA = :empresa
   AND P.ENVIAR_EMAIL_BOLETO = 1)";

// Frees a window made for one action however the action ends.
template <class Janela> struct Liberada {
    // Owned by this struct: the destructor frees it on normal return, early return and exception
    // alike, so handlers must not call Free themselves.
    Janela *j;
    Janela **global = nullptr;
    ~Liberada()
    {
        // Cleared only while it still points to this window, so a global that has since been given
        // another window is left alone. It is cleared before Free so that it never points to a
        // window already handed to Free.
        if (global && *global == j)
            *global = nullptr;
        j->Free();
    }
    Janela *operator->() const { return j; }
};

// Creates the window and, when a global is given, publishes it there until the guard ends. Callers
// keep the result in a local with auto; the window lasts exactly as long as that local, which is
// why some handlers open an inner block around it.
template <class Janela> Liberada<Janela> Cria(QWidget *Dono, Janela **Global = nullptr)
{
    Janela *j = Form::CreateForm<Janela>(Dono);
    if (Global)
        *Global = j;
    // The guard is built directly in the caller's variable, without a temporary copy, so its
    // destructor runs once. Copying a Liberada afterwards would free the same window twice.
    return {j, Global};
}

// Only an explicit Yes counts as consent; any other way of leaving the box is a no.
bool Sim(const QString &Pergunta, MsgDlgType Tipo)
{
    return Dialogs::MessageDlg(Pergunta, Tipo, mbYesNo) == ModalResult::Yes;
}

} // namespace

// Sets the query text, the grid and the button handlers, but opens nothing: the query still needs
// its :chave and an Open before the grid has rows.
void TF_Titulo_Receber_Novo_Detalhe::montaBoletos()
{
    qryTituloReceberBoleto->SQL.SetText(S(BoletosDoTitulo));
    // Attached to AfterOpen so that the amount's format is applied again each time the query is
    // reopened, for instance after a new boleto.
    qryTituloReceberBoleto->AfterOpen += [](DataSet &d) { d.FieldByName(S("VALOR_BOLETO")).SetDisplayFormat(S(",0.00")); };
    DBGrid_Boleto = new DBGrid(TabBoleto, QStringLiteral("DBGrid_Boleto"), qryTituloReceberBoleto);
    DBGrid_Boleto->SetReadOnly(true);
    DBGrid_Boleto->AddColumn(S("ID_TITULO_RECEBER_BOLETO"), S("Id"), 60);
    DBGrid_Boleto->AddColumn(S("DESCRICAO_ORIGEM"), S("Origem"), 90);
    DBGrid_Boleto->AddColumn(S("DATA_CRIACAO"), S("Criação"), 120);
    DBGrid_Boleto->AddColumn(S("USUARIO_CRIACAO"), S("Usuário"), 90);
    DBGrid_Boleto->AddColumn(S("VALOR_BOLETO"), S("Valor Boleto"), 100);
    DBGrid_Boleto->AddColumn(S("JUSTIFICATIVA"), S("Justificativa"), 250);
    TabBoleto->AddRow(DBGrid_Boleto);
    // The buttons are picked by position, so the order in which BotoesBoleto is filled must match
    // these indexes. Swapping two entries would attach a handler to the wrong button without any
    // error.
    btnVisualizaBoleto = BotoesBoleto[0];
    btnEnvia = BotoesBoleto[1];
    btnNovoBoleto = BotoesBoleto[2];
    btnSubstituirBoleto = BotoesBoleto[3];
    btnComplementar = BotoesBoleto[4];
    btnVisualizaBoleto->OnClick = [this](QObject *s) { btnVisualizaBoletoClick(s); };
    btnEnvia->OnClick = [this](QObject *s) { btnEnviaClick(s); };
    btnNovoBoleto->OnClick = [this](QObject *s) { btnNovoBoletoClick(s); };
    btnSubstituirBoleto->OnClick = [this](QObject *s) { btnSubstituirBoletoClick(s); };
    btnComplementar->OnClick = [this](QObject *s) { btnComplementarClick(s); };
    btnVisualizaBoletoSerasa->OnClick = [this](QObject *s) { btnVisualizaBoletoSerasaClick(s); };
}

// --- What the actions look at ----------------------------------------------------------------------

bool TF_Titulo_Receber_Novo_Detalhe::PossuiRecebimento(const Variant &Chave) const
{
    return !AbreSQL(TituloReceberDetalheSQL::Recebimentos, {{"chave", Chave}})->IsEmpty();
}

// The query also demands a stored boleto, so a title with a value-changing instruction but no
// boleto yet is not reported as modified.
bool TF_Titulo_Receber_Novo_Detalhe::ValorBoletoModificado(const Variant &Chave) const
{
    return !ValorSQL(InstrucaoValor, {{"chave", Chave}}).isNull();
}

// Returns an empty string when there is nothing to object to. The query uses IS DISTINCT FROM, so
// an invoice whose status is still null counts as not authorised; with several such invoices the
// lowest number is the one named.
QString TF_Titulo_Receber_Novo_Detalhe::NotaNaoAutorizadaDoTitulo(const Variant &Chave) const
{
    const auto q = AbreSQL(NotaNaoAutorizada, {{"chave", Chave}});
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

// Returns normally only when no unauthorised invoice was found. Otherwise it always throws, in a
// form that depends on who is running.
void TF_Titulo_Receber_Novo_Detalhe::VerificaSituacaoNota(const Variant &Chave)
{
    const QString nota = NotaNaoAutorizadaDoTitulo(Chave);
    if (nota.isEmpty())
        return;
    // In a batch no box may interrupt the run, so the message travels in the exception and
    // GeraBoletosDoLote records it against the title. Outside a batch the user sees the box first
    // and Abort then ends the action with no second message.
    if (ImpressaoBoletoPelaTelaTituloReceber)
        throw Exception(Boleto::MensagemNotaNaoAutorizada(nota, true));
    Dialogs::MessageDlg(Boleto::MensagemNotaNaoAutorizada(nota, false), MsgDlgType::Error, mbOK);
    throw Abort();
}

// Collects the facts on which the Decide functions rule, without judging them here. It queries the
// database afresh at each click, so a receipt or instruction registered since the window opened is
// taken into account.
Boleto::SituacaoBoleto TF_Titulo_Receber_Novo_Detalhe::SituacaoBoletoDoTitulo()
{
    const Variant chave = campo("CHAVE").Value();
    Boleto::SituacaoBoleto s;
    // This one comes from the tab's dataset, not from a new query, so the dataset must be current;
    // a closed one counts as having no boleto.
    s.TemBoleto = qryTituloReceberBoleto->Active() && !qryTituloReceberBoleto->IsEmpty();
    s.NotaNaoAutorizada = NotaNaoAutorizadaDoTitulo(chave);
    s.TemRecebimento = PossuiRecebimento(chave);
    s.ValorModificado = ValorBoletoModificado(chave);
    s.OrigemBoleto = !ValorSQL(VerificaConversao, {{"chave", chave}}).isNull();
    s.RetiradaBanco = ValorSQL("SELECT KAVRO_FIN.PKG_TITULO_RECEBER__POSSUI_RETIRADA_BANCO(:chave)", {{"chave", chave}}).toInt();
    s.ValorAtualizado = campo("VALOR_ATUALIZADO").AsFloat();
    s.CodigoInstrucaoCancelamento =
        ValorSQL("SELECT CODIGO_INSTRUCAO_CANCELAMENTO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa",
                 {{"empresa", campo("CODIGO_EMPRESA").Value()}})
            .toString();
    return s;
}

// A refusal's box; false when the action stops.
static bool Segue(const Boleto::Decisao &D)
{
    // Three outcomes: proceed gives true; a message shows its box and then either aborts or gives
    // false; any other action gives false silently. Callers must therefore stop on false and add
    // no message of their own.
    if (D.Acao == Boleto::Decisao::Segue)
        return true;
    if (D.Acao == Boleto::Decisao::Mensagem) {
        Dialogs::MessageDlg(D.Texto, D.Caixa, mbOK);
        if (D.Aborta)
            throw Abort();
    }
    return false;
}

// --- "Visualiza" and "Envia" -------------------------------------------------------------------------

bool TF_Titulo_Receber_Novo_Detalhe::OfereceGerarBoleto()
{
    // True means that a boleto exists and the caller may continue.
    if (qryTituloReceberBoleto->Active() && !qryTituloReceberBoleto->IsEmpty())
        return true;
    if (Sim(S("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?"), MsgDlgType::Warning))
        btnNovoBoleto->Click();
    // False even when the user agreed and a boleto has just been made: the caller's action ends
    // here, and viewing or sending needs a second click.
    return false;
}

void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoClick(QObject *)
{
    if (!btnVisualizaBoleto->isEnabled())
        return;
    // Set before VerificaSituacaoNota, which reads it: a value left over from a batch would turn
    // the invoice refusal into a plain exception instead of a box.
    ImpressaoBoletoPelaTelaTituloReceber = false;
    if (!OfereceGerarBoleto())
        return;
    const Variant chave = campo("CHAVE").Value();
    VerificaSituacaoNota(chave);
    auto edoc = Cria<TF_eDocImpressaoBoleto>(this);
    edoc->ImpressaoBoletoPelaTelaTituloReceber = false;
    edoc->Empresa = campo("CODIGO_EMPRESA").AsFloat();
    edoc->ImprimeBoletoGerado(chave.toDouble(), true);
}

void TF_Titulo_Receber_Novo_Detalhe::btnEnviaClick(QObject *)
{
    if (!btnEnvia->isEnabled())
        return;
    if (!OfereceGerarBoleto())
        return;
    if (!Sim(S("Deseja Gerar Notificação para o Título Selecionado?"), MsgDlgType::Confirmation))
        return;
    // The newest boleto, whatever row of the grid is selected, written under
    // its stored base name in the private folder.
    qryTituloReceberBoleto->First();
    const double chave = campo("CHAVE").AsFloat();
    // An empty path means the file could not be written. This is checked before the notification
    // window is created, so no message is prepared without its attachment.
    const QString caminho = CarregaBoletoArmazenado(chave);
    if (caminho.isEmpty())
        throw Exception(S("Não foi possível gravar o boleto do título ") + campo("CHAVE").AsString() +
                        S(" na pasta temporária."));
    const QString nome = QFileInfo(caminho).fileName();

    // Held by shared_ptr because it is handed to the notification window in a list, alongside this
    // handler's own reference.
    auto entidade = std::make_shared<U_Notificacoes::TEntidade>();
    entidade->idEntidade = campo("ID_ENTIDADE").AsFloat();
    const auto tag = [&](const char *t, const QString &valor) { entidade->adicionarTag(S(t), valor); };
    // For these the tag is simply the field name in angle brackets: EMPRESA_UF gives <EMPRESA_UF>.
    // The tags set one by one below have names that differ from their fields.
    for (const char *c : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                          "EMPRESA_CIDADE"})
        entidade->adicionarTag(QLatin1Char('<') + S(c) + QLatin1Char('>'), campo(c).AsString());
    tag("<LISTA_ANEXO>", nome);
    tag("<CLIENTE_CNPJ>", campo("CLIENTE_CNPJ").AsString());
    tag("<CLIENTE_RAZAO_SOCIAL>", campo("RAZAO_SOCIAL_CLIENTE").AsString());
    // These tags have no value for a single title's boleto, but are still registered, as empty
    // text.
    for (const char *t : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                          "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                          "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>", "<DATA_REMESSA>",
                          "<CONTA_REMESSA>", "<AGENCIA_REMESSA>", "<CLIENTE_TITULOS_VENCIMENTO_DIA>"})
        tag(t, QString());
    tag("<RAZAO_SOCIAL_REPRESENTANTE>", campo("RAZAO_SOCIAL_REPRESENTANTE").AsString());
    tag("<TITULO_NUMERO_NOTA>", campo("NOTA_SAIDA").AsString());
    tag("<TITULO_DATA_VENCIMENTO>", campo("DATA_VENCIMENTO").AsString());

    auto notify = Cria<TF_Notify>(this);
    notify->gerenciarNotificacoes(1, S("KAVRO_VEN.ENTIDADE"), {entidade}, campo("CODIGO_EMPRESA").AsFloat(), true);
    // The attachment has the same base name as the <LISTA_ANEXO> tag, since both come from nome;
    // keep them equal so that the text names the file actually attached.
    TAnexo anexo;
    anexo.caminhoArquivo = caminho;
    anexo.nomeArquivo = nome;
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
    notify->adicionarAnexo(anexo, 0);
    const auto texto = AbreSQL(AutoTexto, {{"empresa", campo("CODIGO_EMPRESA").Value()}});
    if (!texto->IsEmpty()) {
        notify->edtAssunto->SetText(texto->FieldByName(S("ASSUNTO")).AsString());
        // The configured message is added after the lines already in the window, whereas the
        // subject replaces what was there.
        notify->meMensagens->SetLines(notify->meMensagens->Lines() << texto->FieldByName(S("MENSAGEM")).AsString());
    }
    notify->ShowModal();
}

// --- "Atualizar" -----------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::btnNovoBoletoClick(QObject *)
{
    // The list's batch runs whatever the button's state on the tab.
    if (!btnNovoBoleto->isEnabled() && !ImpressaoBoletoPelaTelaTituloReceber)
        return;
    // Pending changes to the title are saved first, because the boleto windows are given only the
    // title's key and would not see values still being edited.
    salvaAntesDeUmaLinha(true);
    if (ImpressaoBoletoPelaTelaTituloReceber) {
        GeraBoletosDoLote();
        return;
    }
    // From here on a single title is handled. The checks run in order, invoice, then decision,
    // then bank approval of the account, and the first refusal ends the action before the window
    // exists.
    const Variant chave = campo("CHAVE").Value();
    VerificaSituacaoNota(chave);
    if (!Segue(Boleto::DecideAtualizar(SituacaoBoletoDoTitulo())))
        return;
    if (!VerificaHomologacaoBoleto(campo("NUMERO_CONTA").AsString(), true, ContaDoBoleto(titulo()),
                                   campo("ID_ESPECIE_COBRANCA").AsFloat()))
        return;
    // Kept outside the block because the window is freed at the block's end: the answer has to be
    // read from it first, and the tab's list is reopened only once the window is gone.
    bool novo = false;
    {
        auto janela = Cria(this, &F_Titulo_Receber_Novo_Detalhe_Boleto);
        janela->setSequencialTitulo(chave.toDouble());
        // The document-value option is offered only when the company's setting is exactly 1; 0 or
        // any other number leaves it off.
        janela->habilitaOpcaoValorDocumento(DescontoAbatimentoBoleto(campo("CODIGO_EMPRESA").AsFloat()).toInt() == 1);
        janela->ShowModal();
        novo = janela->getNovoBoletoGerado();
    }
    if (novo)
        ReabreBoletosTitulo();
}

// The correspondent account takes precedence when there is one; null and 0 both mean none. With a
// correspondent of 7 and an own account of 12 the result is 7; with a correspondent of 0 it is 12.
double TF_Titulo_Receber_Novo_Detalhe::ContaDoBoleto(DataSet &Titulo)
{
    const Field &correspondente = Titulo.FieldByName(S("SEQ_CONTA_CORRESPONDENTE"));
    return correspondente.IsNull() || correspondente.AsFloat() == 0
               ? Titulo.FieldByName(S("SEQUENCIAL_CONTA_CORRENTE")).AsFloat()
               : correspondente.AsFloat();
}

// Goes through every row of the title dataset and makes a boleto for each checked title that has
// none. Most refusals are recorded as inconsistencies and the loop moves on; a receipt or a
// changed value throws and ends the whole batch, leaving the titles already processed as they are.
void TF_Titulo_Receber_Novo_Detalhe::GeraBoletosDoLote()
{
    TF_Titulo_Receber_Novo *lista = F_Titulo_Receber_Novo;
    DataSet &t = titulo();
    // Keeps bound controls from following the cursor through the loop. Religa turns them back on
    // however the method ends, including through the exceptions that stop the batch.
    t.DisableControls();
    // One window serves the whole batch and is given a new key for each title. It is declared
    // before religa, so on leaving the controls are re-enabled first and the window is freed
    // afterwards.
    auto janela = Cria(this, &F_Titulo_Receber_Novo_Detalhe_Boleto);
    struct Religa {
        DataSet &t;
        ~Religa() { t.EnableControls(); }
    } religa{t};
    // The list window may be absent; the title is then skipped in the same way, but its reason is
    // not recorded.
    const auto inconsistencia = [&](double chave, const QString &texto) {
        if (lista)
            lista->InsereInconsistencia(chave, texto);
    };
    for (t.First(); !t.Eof(); t.Next()) {
        // A checked title that already has boletos is passed over without an inconsistency: check
        // = 1 with QTDE_BOLETOS = 2 is skipped, check = 1 with 0 is processed.
        if (t.FieldByName(S("check")).AsInteger() != 1 || t.FieldByName(S("QTDE_BOLETOS")).AsInteger() != 0)
            continue;
        const Variant chave = t.FieldByName(S("CHAVE")).Value();
        // Inside the loop this number hides the method titulo(), so the dataset must be reached
        // through t.
        const double titulo = chave.toDouble();
        // Reasons recorded by an earlier run are removed before the checks, so what remains for
        // this title describes the current attempt only.
        ExecutaSQL("DELETE FROM KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = :chave",
                   {{"chave", chave}});
        if (t.FieldByName(S("TIPO_COBRANCA")).AsString().trimmed() != QLatin1String("CO")) {
            inconsistencia(titulo, S("Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"));
            continue;
        }
        if (!t.FieldByName(S("DATA_BAIXA")).IsNull()) {
            inconsistencia(titulo, S("Não é permitido gerar boleto de títulos liquidados!"));
            continue;
        }
        // A flag rather than an immediate continue: the account checks below still run, so one
        // title can be recorded with both its invoice problem and its account problem in the same
        // pass.
        bool falhou = false;
        try {
            VerificaSituacaoNota(chave);
        } catch (const std::exception &e) {
            inconsistencia(titulo, Mensagem(e));
            falhou = true;
        }
        // A title already received, or whose value an instruction changed, stops the batch.
        if (PossuiRecebimento(chave))
            throw Exception(Boleto::MensagemPossuiRecebimento());
        if (ValorBoletoModificado(chave))
            throw Exception(Boleto::MensagemValorModificado());
        // Tested before the bank approval, so a title without its own account gets the plainer
        // reason and the approval check is not made.
        if (t.FieldByName(S("SEQUENCIAL_CONTA_CORRENTE")).AsFloat() <= 0) {
            vErroHomologacao = false;
            inconsistencia(titulo, S("Não foi informado a Conta Corrente no Título a Receber!"));
            falhou = true;
        } else if (!VerificaHomologacaoBoleto(t.FieldByName(S("NUMERO_CONTA")).AsString(), false, ContaDoBoleto(t),
                                              t.FieldByName(S("ID_ESPECIE_COBRANCA")).AsFloat())) {
            falhou = true;
            vErroHomologacao = true;
            inconsistencia(titulo, Boleto::InconsistenciaHomologacao(t.FieldByName(S("NUMERO_CONTA")).AsString(),
                                                                     t.FieldByName(S("ID_ESPECIE_COBRANCA")).AsFloat()));
        }
        if (falhou)
            continue;
        try {
            // Set again for every title, together with its key, because the same window object is
            // reused.
            janela->ImpressaoBoletoPelaTelaTituloReceber = true;
            janela->setSequencialTitulo(titulo);
            // The first title to get this far opens the window for the clerk. Later ones copy the
            // stored date, justification and value option and press the buttons from code, so the
            // clerk answers once. With three valid titles, the first is shown and the other two
            // run unattended.
            if (vMostrouTelaImpressaoBoleto && lista) {
                // The choices the clerk made for the first title of the batch.
                janela->SetDataBase(lista->ImpressaoBoletoDataBase);
                janela->mmJustificativa->SetText(lista->ImpressaoBoletoJustificativa);
                janela->rdgValorDocumento->SetItemIndex(lista->ImpressaoBoletoValorDocumento);
                (lista->ImprimeVisualiza == QLatin1String("V") ? janela->B_Visualiza : janela->B_Imprime)->Click();
                janela->B_Sair->Click();
            } else {
                // Set before the window is shown, so even if showing it fails the next title takes
                // the unattended path when the list exists.
                vMostrouTelaImpressaoBoleto = true;
                janela->HabilitaDesabilitaComponentes(lista && lista->BoletosNovos > 0);
                janela->ShowModal();
            }
        } catch (const Abort &) {
        } catch (const std::exception &e) {
            // A failure in one title is recorded and the loop continues. Abort is caught
            // separately above and leaves no record, since it carries no reason to show.
            inconsistencia(titulo, Mensagem(e));
        }
    }
}

// --- "Complementar" and "Substituir" ---------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::AbreBoletoComplementar(const QString &Origem)
{
    struct Refaz {
        TF_Titulo_Receber_Novo_Detalhe *w;
        ~Refaz()
        {
            // The refresh runs from a destructor, from which an escaping exception would end the
            // program, so every error is swallowed here.
            try {
                w->RefazAposComplemento();
            } catch (...) {
            }
        }
    };
    // Declared before the window so that it is destroyed after it: the complementary window is
    // already freed when the title is refreshed. The refresh happens even if the window was
    // cancelled or failed.
    Refaz refaz{this};
    auto janela = Cria(this, &F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar);
    janela->v_origem_processo = Origem;
    janela->ShowModal();
}

void TF_Titulo_Receber_Novo_Detalhe::RefazAposComplemento()
{
    // The open value is assigned to a field below, so the title must be in edit state first.
    if (!editando())
        titulo().Edit();
    // The open value is computed by the database rather than adjusted here, so it reflects
    // whatever the complementary window stored.
    campo("VALOR_ABERTO").SetValue(
        ValorSQL("SELECT KAVRO_FIN.PKG_TITULO_RECEBER__VALOR_ABERTO(:chave)", {{"chave", campo("CHAVE").Value()}}));
    // Runs the window's own show handler again so that what it sets up on opening follows the new
    // state of the title.
    FormShow(this);
}

void TF_Titulo_Receber_Novo_Detalhe::btnComplementarClick(QObject *)
{
    if (Segue(Boleto::DecideComplementar(SituacaoBoletoDoTitulo())))
        AbreBoletoComplementar(QStringLiteral("C"));
}

void TF_Titulo_Receber_Novo_Detalhe::btnSubstituirBoletoClick(QObject *)
{
    if (Segue(Boleto::DecideSubstituir(SituacaoBoletoDoTitulo())))
        AbreBoletoComplementar(QStringLiteral("S"));
}

// --- The PEFIN notice's boleto ------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoSerasaClick(QObject *)
{
    if (!btnVisualizaBoletoSerasa->isEnabled() || !Q_BoletoSerasa->Active() || Q_BoletoSerasa->IsEmpty())
        return;
    Query &item = *Q_BoletoSerasa;
    // The remittance counts as open only when both the closing date and the closing user are null;
    // either one filled in is enough to go on.
    if (item.FieldByName(S("DATA_FECHAMENTO")).IsNull() && item.FieldByName(S("USUARIO_FECHAMENTO")).IsNull()) {
        Dialogs::MessageDlg(S("Atenção! Não é possivel visualizar o boleto pois a remessa ") +
                                item.FieldByName(S("NUMERO_REMESSA")).AsString() +
                                S(" ainda não foi fechada. Por favor, verifique!"),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    // Key and base date are copied out before anything is generated or reopened, so later steps do
    // not depend on where the query's cursor stands.
    const Variant id = item.FieldByName(S("ID_SERASA_PEFIN_ITEM")).Value();
    const DateTime dataBase = item.FieldByName(S("DATA_BASE")).AsDateTime();
    // The temporary title lives only inside this transaction: whatever fails,
    // it goes with the rollback and the item is left as it was.
    Database &db = *MainTable->GetDatabase();
    std::unique_ptr<ScopedTransaction> transacao;
    std::unique_ptr<ScopedSavepoint> ponto;
    // When a transaction is already running, a savepoint limits the undo to this handler's work
    // and leaves the caller's earlier changes alone; otherwise a transaction of its own is opened.
    // Exactly one of the two pointers is set.
    if (db.InTransaction())
        ponto = std::make_unique<ScopedSavepoint>(db, QStringLiteral("boleto_pefin"));
    else
        transacao = std::make_unique<ScopedTransaction>(db);
    const Variant gerado = ValorSQL("SELECT KAVRO_FIN.PKG_SERASA_PEFIN_ITEM__GERA_BOLETO_PEFIN(:item)", {{"item", id}});
    ReabreBoletosTitulo();
    // List 10 is emptied before the generated key goes in, so the printing below covers this
    // temporary title and not keys left by an earlier use.
    ExcluiClausulaIn(10);
    InsereClausulaIn(10, gerado);
    {
        auto edoc = Cria<TF_eDocImpressaoBoleto>(this);
        edoc->ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
        edoc->ID_SERASA_PEFIN_ITEM = id.toDouble();
        edoc->Imprimir = 0;
        edoc->Empresa = campo("CODIGO_EMPRESA").AsFloat();
        edoc->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, dataBase, QString(), true, true, false);
    }
    // The boleto has been shown by now and its window freed, so the temporary title can go. This
    // delete and the reset of the item's reference must both precede the commit, or the generated
    // title or a link to it would be kept.
    ExecutaSQL("DELETE FROM KAVRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :chave", {{"chave", gerado}});
    ExecutaSQL("UPDATE KAVRO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = NULL WHERE ID_SERASA_PEFIN_ITEM = :item",
               {{"item", id}});
    if (ponto)
        ponto->Release();
    else
        transacao->Commit();
    // Reread after the transaction has ended, so the tab shows the item as it was finally stored.
    AbreSerasa();
}
