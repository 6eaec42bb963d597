#pragma once

// The batch boleto window: a service object that turns open receivable
// titles into boletos. Its callers create it, set its public fields, fill the
// IN-list keys (10: title keys; 9: outgoing-invoice keys), call one operation
// and release it; none shows it.
//
//     auto *w = Form::CreateForm<TF_eDocImpressaoBoleto>(owner);
//     w->ImpressaoBoletoPelaTelaTituloReceber = true;
//     InsereClausulaIn(10, sequencialTitulo);
//     w->GerarBoleto("M", "I", 0, DateTime::today(), "", false, true, false);
//     w->Free();
//
// Per title the window numbers the title (the receivables package), fills
// its one boleto model, has the engine write the boleto's PDF, stores the
// PDF with the title (KAVRO_FIN.TITULO_RECEBER_BOLETO) and writes the
// digitable line to the title in one transaction, queues the boleto e-mail,
// and at the end prints or opens the run's boletos merged into one PDF.
//
// Stop conditions are reported in two ways: with
// ImpressaoBoletoPelaTelaTituloReceber an Exception carrying the message goes
// to the caller; otherwise the message is shown in an error box and the run
// ends with the silent Abort.

#include "boleto/emissao/InstrucoesBoleto.h"
#include "boleto/engine/bolCobranca.h"
#include "foundation/forms/U_Global_Form.h"
#include "platform/db/Variant.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"

#include <QString>
#include <QStringList>

class Query;
class SpeedButton;
class TR_Duplicata;

enum TOperacaoBoleto { opEnviar, opReenviar, opVisualizar };

// Raised by the fiscal document manager, with the text "erro tratado", once
// it has told the user of a failure: its handler shows nothing more.
class ErroCarregandoDll : public Exception
{
public:
    using Exception::Exception;
};

// What a stored boleto carries besides its PDF.
struct DadosBoletoGravado
{
    QString Caminho;       // the PDF file
    QString Origem;        // "A" from invoicing, else manual
    double SequencialTitulo = 0;
    Currency Valor;
    QString Justificativa;
    QString LinhaDigitavel;
    LinhasInstrucao Linhas;
    QString LocalPagamento; // its first 70 characters are stored
    QStringList MensagemInstrucao; // the instruction box as printed
};

// The newest stored boleto of a title written to the private temporary
// folder under its stored base name; its path, or empty when the title has
// none or the file cannot be written.
QString CarregaBoletoArmazenado(double SequencialTitulo);
// True when the title has at least one stored boleto.
bool ExisteBoletoArmazenado(double SequencialTitulo);
// "Tit" + the title key + the digits of the date and time text + ".pdf".
QString NomeArquivoBoleto(double SequencialTitulo, const DateTime &Momento);

class TF_eDocImpressaoBoleto : public TFilter
{
    Q_OBJECT
public:
    explicit TF_eDocImpressaoBoleto(QWidget *Owner = nullptr);
    ~TF_eDocImpressaoBoleto() override;

    // Public fields, set after creation and before the call.
    double Empresa = 0;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    double ID_SERASA_PEFIN_ITEM = 0; // non-zero: the boleto goes to that Serasa item
    int Imprimir = 1;                // 1 prints the merged document, 0 opens it
    int Faturamento = 0;             // non-zero: no merged print
    int EnviaBoletoApenasSeNaoExistir() const { return FEnviaBoletoApenasSeNaoExistir; }
    void SetEnviaBoletoApenasSeNaoExistir(int Valor) { FEnviaBoletoApenasSeNaoExistir = Valor; }

    // Read by the receivable boleto window after a run.
    bool VDivergenciaHomologacao = false;
    QString V_PostoAgencia;
    QString V_DadosAgenciaBoleto;
    QString V_ObservacaoBoleto;

    // Components.
    SpeedButton *b_Sair;
    SpeedButton *B_ImpressaoLaser; // not visible
    Query *Q_Impressao_Boleto_Laser;
    Query *Q_Parametros;
    Query *Q_ParametrosFinanceiro;
    Query *Q_DadosCedente;
    Query *Q_AgenciaBoleto;
    Query *Q_Observacao_Banco;
    Query *qryDadosEmail;
    Query *qryEntidade;
    Query *Q_Duplicata;
    TbolTitulo bolBoleto;
    // While the duplicatas are previewed: the report shown.
    TR_Duplicata *ppRpDuplicata = nullptr;

    // The generation road. Origem "A": titles of the invoices of IN-list
    // key 9; any other letter: titles of key 10. Operacao "N" re-sends a
    // stored boleto; "I" and "V" print or view. OpcaoValor 0 face value, 1
    // open value, 2 value updated to DataBase. True unless a notification or
    // the final print failed.
    bool GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor, const DateTime &DataBase,
                     const QString &Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel);
    // The fiscal document manager's call.
    bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel);

    // Stored boletos.
    QString carregarBoleto(double SequencialTitulo) { return CarregaBoletoArmazenado(SequencialTitulo); }
    // Prints (or opens, with Visualizar) the newest stored boleto of the
    // title; False when there is none or anything fails.
    bool ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar);

    // Merges the listed PDFs into "Merge.pdf" and prints or opens it. A
    // failure is reported (an exception for the receivables windows, an
    // error box otherwise) and gives False.
    bool ImprimeBoletosGerados(const QStringList &Boletos);

    // Queues the boleto e-mail of the title with the PDF (or, with an empty
    // Caminho, the newest stored boleto) attached.
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, const QString &Caminho, bool Enviar);
    bool GerarNotificacaoEnvioBoleto(double SequencialTitulo, bool Enviar)
    {
        return GerarNotificacaoEnvioBoleto(SequencialTitulo, QString(), Enviar);
    }

    // The duplicatas of the outgoing invoices of IN-list key 8 (the fiscal
    // document manager's "PADRAO" duplicata): one page per duplicata, both
    // copies, previewed modally. False, with nothing shown, when the invoices
    // have no duplicata the login may see.
    bool VisualizaDuplicatas();

    void FormCreate(QObject *Sender) override;
    void b_SairClick(QObject *Sender);
    // The older road behind the hidden button: the titles of the invoices of
    // IN-list key 9 sent one by one to the engine's preview (Imprimir 0) or
    // printer, without PDF, storage or e-mail.
    void B_ImpressaoLaserClick(QObject *Sender);

    // The settings read at creation.
    const QString &MetodoFaturamento() const { return Metodo_Faturamento; }

private:
    // The homologation check of the current title (every caller's run). False
    // when the pair's approved configuration was changed: the title gets no
    // boleto, VDivergenciaHomologacao is set, and the refusal is reported (an
    // exception for the receivables windows; otherwise an error box and the
    // divergence report, and the run goes on with the next title).
    bool ConfiguracaoHomologada();
    // A title of an account set to print through the CobreBemX component:
    // the component's own checks (image folder, nosso número), then the stop
    // that the component is not available here.
    [[noreturn]] void RecusaCobreBemX();
    // Stops the run with the message (see the class comment).
    [[noreturn]] void Para(const QString &Mensagem);
    // Which road fills the model: the generation road, or the direct print
    // of the hidden button with its reduced rules.
    enum class Via { Geracao, ImpressaoDireta };
    // Numbers the current title and fills the model from the title query's
    // current row, with its instructions; the stored lines come back.
    LinhasInstrucao PreencheBoleto(int OpcaoValor, Via Caminho = Via::Geracao);
    QString ObterNossoNumero(double SequencialTitulo);
    // The instructions and species; Observacao receives the replaced
    // observation text (empty when the bank or account has none).
    void PreencheInstrucoes(int OpcaoValor, Via Caminho, QString &Observacao);
    // Opens the title query: the text, the criteria block made active, the
    // order appended, the parameters.
    void AbreTitulos(bool Avulso, const QString &Criterio, const QString &Ordem, int OpcaoValor,
                     const DateTime &DataBase);
    // The first-row checks (no title, bank, account) and the company's parameters.
    void VerificaPrimeiroTitulo(bool SempreVerificaConta);
    void AbreParametrosEmpresa();
    bool GravarBoleto(const DadosBoletoGravado &Dados);
    QString ListaEmailsEntidade(double IdEntidade);

    int FEnviaBoletoApenasSeNaoExistir = 0;
    QString Calculo_Mora;
    QString Calculo_Multa;
    QString Metodo_Faturamento;
    QString NumeroBoletoTitulo;
    double Seq_Titulo = 0;
    double Codigo_Banco = 0;
    Variant Banco_Correspondente;
    Variant conta_correspondente;
    int ObservacaoValorAbatimento = 0;
    QString sql_boleto_laser;
    QString sql_boleto_avulso;
};

extern TF_eDocImpressaoBoleto *F_eDocImpressaoBoleto;
