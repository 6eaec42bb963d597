// The batch boleto window: its components, settings and the generation road.
#include "boleto/emissao/U_EdocImpressaoBoleto.h"

#include "boleto/emissao/CamposEmissao.h"
#include "boleto/emissao/ConsultasBoleto.h"
#include "boleto/emissao/RelatorioDuplicata.h"
#include "boleto/emissao/U_HomologacaoBoleto.h"
#include "boleto/engine/layouts/bolGravadorPDF.h"
#include "foundation/U_KAVRO.h"
#include "platform/ui/Controls.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QFile>

#include <deque>
#include <exception>
#include <functional>
#include <optional>

// The global instance. The destructor resets it only if it still points to the window being
// destroyed, so a newer window is not lost.
TF_eDocImpressaoBoleto *F_eDocImpressaoBoleto = nullptr;

using namespace EmissaoBoleto;

// Builds the buttons and the queries and gives the model its starting values. Run settings and SQL
// texts are left to FormCreate. The queries are only created here; each user opens them with its
// own parameters.
TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_eDocImpressaoBoleto"));
    SetCaption(QStringLiteral("Detalhe Nota Faturada"));
    // The inherited OK and cancel buttons have no use in this window, so they are hidden and also
    // disabled.
    for (SpeedButton *b : {B_OK, B_Cancela}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    B_ImpressaoLaser = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_ImpressaoLaser"), QStringLiteral("&Impressão"));
    // Created hidden; the click handler is attached all the same, so showing the button is enough
    // to make the direct print available.
    B_ImpressaoLaser->setVisible(false);
    B_ImpressaoLaser->OnClick = [this](QObject *s) { B_ImpressaoLaserClick(s); };
    b_Sair = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("b_Sair"), QStringLiteral("&Sair"));
    b_Sair->OnClick = [this](QObject *s) { b_SairClick(s); };

    // Starts with the laser text, but AbreTitulos replaces the SQL before each opening.
    Q_Impressao_Boleto_Laser =
        NovaConsulta(this, QStringLiteral("Q_Impressao_Boleto_Laser"), ConsultasBoleto::Titulos(ConsultasBoleto::TextoTitulos::Laser));
    Q_Parametros = NovaConsulta(this, QStringLiteral("Q_Parametros"), ConsultasBoleto::Parametros);
    Q_ParametrosFinanceiro = NovaConsulta(this, QStringLiteral("Q_ParametrosFinanceiro"), ConsultasBoleto::ParametrosFinanceiro);
    Q_DadosCedente = NovaConsulta(this, QStringLiteral("Q_DadosCedente"), ConsultasBoleto::DadosCedente);
    Q_AgenciaBoleto = NovaConsulta(this, QStringLiteral("Q_AgenciaBoleto"), ConsultasBoleto::AgenciaBoleto);
    Q_Observacao_Banco = NovaConsulta(this, QStringLiteral("Q_Observacao_Banco"), ConsultasBoleto::ObservacaoBanco);
    qryDadosEmail = NovaConsulta(this, QStringLiteral("qryDadosEmail"), ConsultasBoleto::DadosEmail);
    qryEntidade = NovaConsulta(this, QStringLiteral("qryEntidade"), ConsultasBoleto::Entidade);
    Q_Duplicata = NovaConsulta(this, QStringLiteral("Q_Duplicata"), ConsultasBoleto::Duplicata);

    // The model's design values.
    bolBoleto.TipoOcorrencia = toRemessaRegistrar;
    bolBoleto.LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    bolBoleto.AceiteDocumento = adNao;
    bolBoleto.ImprimeComprovanteEntrega = aNao;
    bolBoleto.ImprimeFichaRegistro = tNao;
    bolBoleto.EspecieDocumento = edRecibo;
    bolBoleto.EmissaoBoleto = ebClienteEmite;
    bolBoleto.TipoIdentificadorBoleto = 4;
    bolBoleto.CobrancaRegistrada = 1;
    bolBoleto.Cedente.TipoInscricao = tiPessoaFisica;
    bolBoleto.Sacado.TipoInscricao = tiPessoaFisica;
    bolBoleto.SacadoAvalista.TipoInscricao = tiPessoaFisica;
    bolBoleto.Cedente.Cedente7posicoes = false;
}

TF_eDocImpressaoBoleto::~TF_eDocImpressaoBoleto()
{
    if (F_eDocImpressaoBoleto == this)
        F_eDocImpressaoBoleto = nullptr;
}

// The base class is set up first, then the run settings take their defaults. GerarBoleto and
// PreencheBoleto rely on the methods read here, so this must have run before either is called.
void TF_eDocImpressaoBoleto::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    Empresa = 0;
    ID_SERASA_PEFIN_ITEM = 0;
    Imprimir = 1;
    // Zero lets GerarBoleto print the collected boletos at the end; any other value suppresses
    // that print.
    Faturamento = 0;
    LimpaAvisoNotificacao();
    // Clean copies of both title texts are kept because AbreTitulos switches criteria blocks and
    // appends an order. Starting from these copies keeps one run's changes out of the next.
    sql_boleto_laser = ConsultasBoleto::Titulos(ConsultasBoleto::TextoTitulos::Laser);
    sql_boleto_avulso = ConsultasBoleto::Titulos(ConsultasBoleto::TextoTitulos::Avulso);
    Metodo_Faturamento = RetornaConfiguracao(QStringLiteral("calculo_faturamento")).toString();
    Calculo_Mora = RetornaConfiguracao(QStringLiteral("calculo_mora")).toString();
    Calculo_Multa = RetornaConfiguracao(QStringLiteral("calculo_multa")).toString();
}

void TF_eDocImpressaoBoleto::b_SairClick(QObject *)
{
    Close();
}

// Stops the run and never returns. Started from the title screen, it throws the message for that
// screen to show; otherwise it shows the message itself and throws Abort, which carries no text.
void TF_eDocImpressaoBoleto::Para(const QString &Mensagem)
{
    if (ImpressaoBoletoPelaTelaTituloReceber)
        throw Exception(Mensagem);
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    throw Abort();
}

// Checks the filled boleto against the approved configuration. Returns true when nothing differs.
// On a difference it throws for the title screen, or shows the message, prints the report and
// returns false, which makes GerarBoleto skip the title.
bool TF_eDocImpressaoBoleto::ConfiguracaoHomologada()
{
    try {
        ControlaHomologacaoBoleto(*this);
    } catch (...) {
        // Even when the check fails, a difference it found is recorded for the caller. The inner
        // handler swallows errors of this second query only.
        try {
            if (ExisteDivergenciaHomologacao())
                VDivergenciaHomologacao = true;
        } catch (...) {
            // The check's own error is the one to report.
        }
        // Rethrows the exception from ControlaHomologacaoBoleto, since the inner one has been
        // dealt with by now.
        throw;
    }
    if (!ExisteDivergenciaHomologacao())
        return true;
    VDivergenciaHomologacao = true;
    const QString mensagem = QStringLiteral(
        "Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!");
    if (ImpressaoBoletoPelaTelaTituloReceber)
        throw Exception(mensagem);
    Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
    // Frees the report form and clears its global pointer when this function is left, also if the
    // report throws.
    struct Libera {
        ~Libera()
        {
            F_Rel_DivergenciaHomologacao->Free();
            F_Rel_DivergenciaHomologacao = nullptr;
        }
    } libera;
    F_Rel_DivergenciaHomologacao = Form::CreateForm<TF_Rel_DivergenciaHomologacao>(this);
    F_Rel_DivergenciaHomologacao->Pr_ImprimeDivergenciaHomologacao();
    return false;
}

// Ends the run in every case: each path leads to Para, which throws. The order only decides which
// message is seen, first the missing image path, then an invalid number, last the unavailable
// component.
void TF_eDocImpressaoBoleto::RecusaCobreBemX()
{
    const Query &q = *Q_Impressao_Boleto_Laser;
    if (Q_ParametrosFinanceiro->IsEmpty() || Nulo(*Q_ParametrosFinanceiro, "CAMINHO_IMAGENS_COBREBEMX")) {
        const QString mensagem = QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro!");
        Para(ImpressaoBoletoPelaTelaTituloReceber ? mensagem : mensagem + u' ');
    }
    // Caixa's number goes to the component without its first character.
    const QString nossoNumero = Inteiro(q, "CODIGO_BANCO") == 104 ? NumeroBoletoTitulo.mid(1) : NumeroBoletoTitulo;
    // The empty test comes first so that StrToFloat gets no empty text. For bank 104 the first
    // character is already gone: "9000" becomes "000", counts as zero and is refused.
    if (nossoNumero.isEmpty() || StrToFloat(nossoNumero) == 0)
        Para(QStringLiteral("Nosso Número em branco ou Inválido (") + nossoNumero + u')');
    Para(QStringLiteral("Impressão por CobreBemX não disponível nesta plataforma"));
}

// Turns the caller's operation into GerarBoleto's codes. Viewing from the visible service invoice
// tab gives origin "M" with "I"; all else is origin "A", with "I" for viewing and "N" otherwise.
// Both use value option 0, today's date, no justification and no regeneration.
bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel)
{
    const DateTime hoje = DateTime::today();
    if (GerenciadorVisivel() && F_eDoc->TabSheetNFSeVisivel() && Operacao == opVisualizar)
        return GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, hoje, QString(), false, Enviar,
                           SomenteLinhaDigitavel);
    return GerarBoleto(QStringLiteral("A"), Operacao == opVisualizar ? QStringLiteral("I") : QStringLiteral("N"), 0, hoje,
                       QString(), false, Enviar, SomenteLinhaDigitavel);
}

// Opens the title query afresh and places it on the first row. Avulso chooses the SQL text,
// Criterio the selection block.
void TF_eDocImpressaoBoleto::AbreTitulos(bool Avulso, const QString &Criterio, const QString &Ordem, int OpcaoValor,
                                         const DateTime &DataBase)
{
    Query &q = *Q_Impressao_Boleto_Laser;
    q.Close();
    q.SQL->SetText(Avulso ? sql_boleto_avulso : sql_boleto_laser);
    // Both blocks are switched off before the wanted one is switched on, so exactly the given
    // criterion decides which titles come.
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01")}, false);
    AtivaBlocosSQL(q, {Criterio}, true);
    // The order is appended as the last line, so the stored SQL texts must end where an ORDER BY
    // may follow.
    q.SQL->Add(Ordem);
    // Parameters are set only once the text is complete, as they belong to the SQL that is about
    // to be opened.
    q.ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(DataBase);
    q.ParamByName(QStringLiteral("OPCAO_VALOR")).SetAsInteger(OpcaoValor);
    q.Open();
    q.First();
}

// Stops when there are no titles, or when the first one lacks a bank or an account, and then opens
// the company's queries. Only the first row is looked at.
void TF_eDocImpressaoBoleto::VerificaPrimeiroTitulo(bool SempreVerificaConta)
{
    const Query &q = *Q_Impressao_Boleto_Laser;
    if (q.IsEmpty())
        Para(QStringLiteral("Não há boletos a serem impressos!"));
    // A title with a supplier authorisation code may lack bank and account in the batch run. The
    // direct print passes true and checks them regardless.
    if (SempreVerificaConta || Texto(q, "SUPPLIER_CODIGO_AUTORIZACAO").trimmed().isEmpty()) {
        if (Nulo(q, "CODIGO_BANCO"))
            Para(QStringLiteral("O título referente a nota ") + Texto(q, "NOTA_SAIDA") +
                 QStringLiteral(" não esta relacionado a nenhum banco!"));
        if (Nulo(q, "CONTA_CORRENTE_DEFAULT"))
            Para(QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    }
    AbreParametrosEmpresa();
}

// Opens parameters, financial parameters and assignor data for the company of the title query's
// current row. PreencheBoleto and RecusaCobreBemX read them without opening them.
void TF_eDocImpressaoBoleto::AbreParametrosEmpresa()
{
    const Query &t = *Q_Impressao_Boleto_Laser;
    for (Query *q : {Q_ParametrosFinanceiro, Q_Parametros}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(Numero(t, "CODIGO_EMPRESA"));
        q->Open();
    }
    Q_DadosCedente->Close();
    Q_DadosCedente->ParamByName(QStringLiteral("EMPRESA_LOCAL")).SetValue(t.FieldByName(QStringLiteral("EMPRESA_LOCAL")).Value());
    Q_DadosCedente->Open();
}

// Reads and fills the titles one by one while a writer produces their PDFs, and finishes them in
// title order through a queue. The result is false if a batch notification fails on the last title
// to set it, and it is replaced by the print's outcome if the files are printed.
bool TF_eDocImpressaoBoleto::GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor,
                                         const DateTime &DataBase, const QString &Justificativa, bool regerar,
                                         bool Enviar, bool SomenteLinhaDigitavel)
{
    // The queued steps hold references to these three variables, so they are declared ahead of the
    // queue and outlive it.
    QStringList impressao;
    bool imprimeAoFim = false;
    bool resultado = true;
    Query &q = *Q_Impressao_Boleto_Laser;
    q.Close();
    q.SQL->Clear();
    VDivergenciaHomologacao = false;

    // The other title text is used while the manager shows its product or service invoice tab.
    const bool avulso =
        GerenciadorVisivel() && (F_eDoc->TabSheetNFeVisivel() || F_eDoc->TabSheetNFSeVisivel());
    // Origin "A" selects by the second criterion and orders by invoice; other origins use the
    // first and order by title alone. This order is also that of storing, mailing and printing.
    if (Origem == u"A")
        AbreTitulos(avulso, QStringLiteral("CRITERIO-01"), QStringLiteral(" ORDER BY t.nota_saida, t.sequencial_titulo_receber "),
                    OpcaoValor, DataBase);
    else
        AbreTitulos(avulso, QStringLiteral("CRITERIO-00"), QStringLiteral(" ORDER BY t.sequencial_titulo_receber "),
                    OpcaoValor, DataBase);
    VerificaPrimeiroTitulo(false);

    // The titles' PDFs are written on the machine's cores while the next
    // titles are read, numbered and filled here. What follows a title's PDF
    // (storing it, its e-mail, its place in the print list, the flags its
    // turn sets) waits in `depois`, in the titles' order, and runs once its
    // file is written, so the database, the files and the print list get
    // what one title after the other gives.
    struct Depois {
        bool geraPdf = false; // takes the writer's next file first
        std::function<void(const QString &Caminho, const QStringList &Mensagens)> passo;
    };
    std::deque<Depois> depois;
    TbolGravadorPDF gravador;
    // The oldest title's steps, once its file is written.
    const auto concluiProximo = [&] {
        // The entry is taken off the queue before its step runs, so a step that throws is not run
        // a second time.
        const Depois d = std::move(depois.front());
        depois.pop_front();
        // Entries without a PDF must not ask the writer for a file: Proximo hands files out in
        // order, and taking one here would give each later title its successor's file.
        if (!d.geraPdf) {
            d.passo({}, {});
            return;
        }
        const TbolGravadorPDF::Gravado g = gravador.Proximo();
        d.passo(g.caminho, g.mensagens);
    };
    // The titles whose files are written (all, waiting for them, with `espera`).
    const auto conclui = [&](bool espera) {
        // Only the front of the queue is examined. With title 1 still being written and title 2
        // already stored, title 2 waits, which keeps the order. Without `espera` the loop stops
        // there instead of blocking.
        while (!depois.empty() && (espera || !depois.front().geraPdf || gravador.ProximoPronto()))
            concluiProximo();
    };
    // A failure ends the run where one title after the other would have
    // ended it: the titles before the one that failed here are finished first
    // (and the earliest failure is the one reported); the files of the titles
    // after a title that failed while finishing are removed, unstored.
    const auto terminaAposFalha = [&] {
        // Must be called from inside a catch block, as it picks up the exception being handled
        // there.
        std::exception_ptr falha = std::current_exception();
        try {
            conclui(true);
        } catch (...) {
            falha = std::current_exception();
            // Each queued entry with a PDF has one file at the writer, so taking one per entry
            // reaches exactly the files that will not be stored.
            for (; !depois.empty(); depois.pop_front())
                if (depois.front().geraPdf) {
                    try {
                        QFile::remove(gravador.Proximo().caminho);
                    } catch (...) {
                        // Its file was not written.
                    }
                }
        }
        std::rethrow_exception(falha);
    };

    try {
        for (; !q.Eof(); q.Next()) {
            // Checked for each title, as approval can differ between rows. When only the digitable
            // line is wanted, unapproved titles pass.
            if (Texto(q, "SITUACAO_APROVACAO") != u"A" && !SomenteLinhaDigitavel)
                Para(QStringLiteral("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de "
                                    "Saída não autorizada!"));
            // Copied into a local because the queued step runs after the query has moved on to
            // other rows.
            const double titulo = Numero(q, "SEQUENCIAL_TITULO_RECEBER");

            // Whether the title's e-mail goes now, whether its PDF joins the
            // print list, and what its turn sets the print-at-end flag to.
            bool enviaAgora = Enviar;
            bool listar = true;
            std::optional<bool> imprime;
            // In an invoicing batch that sends mail, a title marked as issuing no boleto is
            // neither mailed nor printed and leaves the print flag alone. Its boleto is still
            // produced and stored.
            if (Origem == u"A" && Enviar && Inteiro(q, "NAO_EMITE_BOLETO_FATURAMENTO") == 1) {
                enviaAgora = false;
                listar = false;
            } else if (EnviaBoletoApenasSeNaoExistir() == 1) {
                // Asked before this title's own boleto is stored; afterwards the answer would
                // always be yes and nothing would be listed.
                listar = !ExisteBoletoArmazenado(titulo);
                imprime = listar;
            } else {
                imprime = true;
            }
            // Takes the title's choice by value and the run's flag by reference. An empty choice
            // leaves the flag as earlier titles set it.
            const auto marca = [&imprimeAoFim, imprime] {
                if (imprime)
                    imprimeAoFim = *imprime;
            };

            // PreencheBoleto sets these three texts again; clearing them keeps the previous
            // title's values away from one that skips the fill.
            V_DadosAgenciaBoleto.clear();
            V_PostoAgencia.clear();
            V_ObservacaoBoleto.clear();
            // A title with a supplier authorisation code uses its stored boleto when there is one,
            // even if regeneration was asked for.
            if (!Texto(q, "SUPPLIER_CODIGO_AUTORIZACAO").trimmed().isEmpty())
                regerar = false;

            if (!regerar) {
                const QString armazenado = carregarBoleto(titulo);
                if (!armazenado.isEmpty()) {
                    const bool notifica = Operacao == u"N";
                    // The file already exists, yet its steps still queue up behind earlier titles
                    // that are being written. Mail goes out only for operation "N"; a failed
                    // notification cancels the final print but leaves the file in the list.
                    depois.push_back({false, [=, &imprimeAoFim, &resultado, &impressao, this](const QString &,
                                                                                             const QStringList &) {
                                          marca();
                                          if (notifica && !GerarNotificacaoEnvioBoleto(titulo, enviaAgora)) {
                                              imprimeAoFim = false;
                                              resultado = false;
                                          } else {
                                              resultado = true;
                                          }
                                          if (listar)
                                              impressao << armazenado;
                                      }});
                    conclui(false);
                    continue;
                }
            }
            // Numbers the title and refills the shared model, so everything taken from the model
            // for this title must be read before the next pass.
            const LinhasInstrucao linhas = PreencheBoleto(OpcaoValor);
            // The title is skipped without file or mail, but its effect on the print flag is still
            // queued so that it takes place in turn.
            if (!ConfiguracaoHomologada()) {
                depois.push_back({false, [marca](const QString &, const QStringList &) { marca(); }});
                conclui(false);
                continue;
            }
            // Holds the reading back when the writer has reached its limit, finishing the oldest
            // title each time and waiting for its file if need be.
            while (gravador.Pendentes() >= gravador.Limite())
                concluiProximo();
            gravador.Grava(bolBoleto, Origem);
            // Collected now, while model and query still belong to this title. The path and the
            // writer's messages are not known yet and are filled in by the step below.
            DadosBoletoGravado dados{QString(), Origem, titulo, Valor(q, "VALOR"), Justificativa,
                                     bolBoleto.CodigoBarra().LinhaDigitavel(), linhas, bolBoleto.LocalPagamento, {}};
            // Mutable because the step completes its own copy of `dados`; everything else it needs
            // of the title is copied as well.
            depois.push_back({true, [=, &imprimeAoFim, &resultado, &impressao, this](const QString &caminho,
                                                                                    const QStringList &mensagens) mutable {
                                  marca();
                                  dados.Caminho = caminho;
                                  dados.MensagemInstrucao = mensagens;
                                  // Stored before the notification, so an error while storing
                                  // prevents the mail.
                                  GravarBoleto(dados);
                                  resultado = true;
                                  // Outside the batch, the fresh file is passed on for attachment
                                  // and the notification's result is ignored. In the batch, a
                                  // failed notification cancels the final print and makes the
                                  // result false.
                                  if (Origem != u"A") {
                                      GerarNotificacaoEnvioBoleto(titulo, caminho, enviaAgora);
                                  } else if (!GerarNotificacaoEnvioBoleto(titulo, enviaAgora)) {
                                      imprimeAoFim = false;
                                      resultado = false;
                                  }
                                  if (listar)
                                      impressao << caminho;
                              }});
            // Finishes whatever is ready without waiting, so results are stored during the run and
            // not all at its end.
            conclui(false);
        }
        // Waits for the remaining files; the print list is complete only after this.
        conclui(true);
    } catch (...) {
        terminaAposFalha();
    }
    // The flag is the one set by the last title that had a say, so a batch ending in an already
    // stored boleto may print nothing.
    if (imprimeAoFim && Faturamento == 0)
        resultado = ImprimeBoletosGerados(impressao);
    return resultado;
}

bool TF_eDocImpressaoBoleto::VisualizaDuplicatas()
{
    // The query is used as it stands, with its parameters set elsewhere; the empty callback means
    // the report needs no further setup.
    return VisualizaRelatorioDaConsulta(*Q_Duplicata, ppRpDuplicata, this, true, [](TR_Duplicata &) {});
}

// Prints or shows each title straight from the model. No file is stored, no mail is sent and the
// approved configuration is not checked, but PreencheBoleto still has each title numbered.
void TF_eDocImpressaoBoleto::B_ImpressaoLaserClick(QObject *)
{
    Query &q = *Q_Impressao_Boleto_Laser;
    q.Close();
    q.SQL->Clear();
    // Selects with value option 0 and the server's date, where the batch road uses this machine's.
    AbreTitulos(F_eDoc && F_eDoc->TabSheetNFeVisivel(), QStringLiteral("CRITERIO-01"),
                QStringLiteral(" ORDER BY t.nota_saida "), 0, RetornaDataHoraServidor());
    // True demands bank and account even for a title with a supplier authorisation code.
    VerificaPrimeiroTitulo(true);
    for (; !q.Eof(); q.Next()) {
        PreencheBoleto(0, Via::ImpressaoDireta);
        // FormCreate sets this to 1, so printing is the default and zero shows the boleto instead.
        if (Imprimir == 0)
            bolBoleto.Visualizar();
        else
            bolBoleto.Imprimir();
    }
}
