#include "boleto/emissao/U_EdocImpressaoBoleto.h"

#include "boleto/emissao/ConsultasBoleto.h"
#include "boleto/emissao/ModeloBoleto.h"
#include "boleto/emissao/U_MensagemNossoNumero.h"
#include "boleto/emissao/U_eDoc.h"
#include "foundation/Rotinas.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>

TF_eDocImpressaoBoleto *F_eDocImpressaoBoleto = nullptr;
TF_eDoc *F_eDoc = nullptr;

namespace {

const QString BaseDados = QStringLiteral("Data_Base");

Query *NovaConsulta(QObject *Dono, const QString &Nome, const QString &Texto)
{
    auto *q = new Query(BaseDados, Dono);
    q->setObjectName(Nome);
    q->SQL->SetText(Texto);
    return q;
}

Database &Base()
{
    Database *base = Database::FindDatabase(BaseDados);
    if (!base)
        throw Exception(QStringLiteral("A base de dados da biblioteca não está aberta."));
    return *base;
}

// The fiscal document manager is there and showing.
bool GerenciadorVisivel()
{
    return F_eDoc && F_eDoc->Showing();
}

QString Texto(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsString();
}
int Inteiro(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsInteger();
}
double Numero(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsFloat();
}
Currency Valor(const Query &q, const char *campo)
{
    return Currency::fromDouble(q.FieldByName(QString::fromLatin1(campo)).AsFloat());
}
bool Nulo(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).IsNull();
}
std::optional<QString> TextoOpcional(const Query &q, const char *campo)
{
    if (Nulo(q, campo))
        return std::nullopt;
    return Texto(q, campo);
}

// One value of a small statement with the title key; empty when it has no
// row, none when it fails.
std::optional<QString> ValorDoTitulo(const QString &sql, double SequencialTitulo)
{
    try {
        Query q(BaseDados);
        q.SQL->Add(sql);
        q.ParamByName(QStringLiteral("SEQ")).SetAsFloat(SequencialTitulo);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

// --- Stored boletos ----------------------------------------------------------------

QString NomeArquivoBoleto(double SequencialTitulo, const DateTime &Momento)
{
    return QStringLiteral("Tit") + FloatToStr(SequencialTitulo) + ExtraiNumeros(DateTimeToStr(Momento)) +
           QStringLiteral(".pdf");
}

bool ExisteBoletoArmazenado(double SequencialTitulo)
{
    Query q(BaseDados);
    q.SQL->Add(QStringLiteral("SELECT 1 FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :SEQ_BOLETO"));
    q.ParamByName(QStringLiteral("SEQ_BOLETO")).SetAsFloat(SequencialTitulo);
    q.Open();
    return !q.IsEmpty();
}

QString CarregaBoletoArmazenado(double SequencialTitulo)
{
    try {
        Query q(BaseDados);
        q.SQL->Add(QStringLiteral("SELECT boleto_impresso AS BOLETO_IMPRESSO, nome_arquivo AS NOME_ARQUIVO"));
        q.SQL->Add(QStringLiteral("  FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :SEQ"));
        // The newest first; two boletos of the same second by their key.
        q.SQL->Add(QStringLiteral(" ORDER BY data_criacao DESC, id_titulo_receber_boleto DESC LIMIT 1"));
        q.ParamByName(QStringLiteral("SEQ")).SetAsFloat(SequencialTitulo);
        q.Open();
        if (q.IsEmpty())
            return {};
        QString nome = Texto(q, "NOME_ARQUIVO").trimmed();
        if (nome.isEmpty())
            nome = NomeArquivoBoleto(SequencialTitulo, DateTime::now());
        return GravaArquivoPrivado(nome, q.FieldByName(QStringLiteral("BOLETO_IMPRESSO")).AsBytes());
    } catch (const std::exception &) {
        return {};
    }
}

// --- The window ------------------------------------------------------------------------

TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_eDocImpressaoBoleto"));
    SetCaption(QStringLiteral("Detalhe Nota Faturada"));
    for (SpeedButton *b : {B_OK, B_Cancela}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    B_ImpressaoLaser = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_ImpressaoLaser"), QStringLiteral("&Impressão"));
    B_ImpressaoLaser->setVisible(false);
    b_Sair = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("b_Sair"), QStringLiteral("&Sair"));
    b_Sair->OnClick = [this](QObject *s) { b_SairClick(s); };

    Q_Impressao_Boleto_Laser =
        NovaConsulta(this, QStringLiteral("Q_Impressao_Boleto_Laser"), ConsultasBoleto::Titulos(ConsultasBoleto::TextoTitulos::Laser));
    Q_Parametros = NovaConsulta(this, QStringLiteral("Q_Parametros"), ConsultasBoleto::Parametros);
    Q_ParametrosFinanceiro = NovaConsulta(this, QStringLiteral("Q_ParametrosFinanceiro"), ConsultasBoleto::ParametrosFinanceiro);
    Q_DadosCedente = NovaConsulta(this, QStringLiteral("Q_DadosCedente"), ConsultasBoleto::DadosCedente);
    Q_AgenciaBoleto = NovaConsulta(this, QStringLiteral("Q_AgenciaBoleto"), ConsultasBoleto::AgenciaBoleto);
    Q_Observacao_Banco = NovaConsulta(this, QStringLiteral("Q_Observacao_Banco"), ConsultasBoleto::ObservacaoBanco);
    qryDadosEmail = NovaConsulta(this, QStringLiteral("qryDadosEmail"), ConsultasBoleto::DadosEmail);
    qryEntidade = NovaConsulta(this, QStringLiteral("qryEntidade"), ConsultasBoleto::Entidade);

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

void LimpaAvisoNotificacao(); // NotificacaoBoleto.cpp

void TF_eDocImpressaoBoleto::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    Empresa = 0;
    ID_SERASA_PEFIN_ITEM = 0;
    Imprimir = 1;
    Faturamento = 0;
    LimpaAvisoNotificacao();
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

void TF_eDocImpressaoBoleto::Para(const QString &Mensagem)
{
    if (ImpressaoBoletoPelaTelaTituloReceber)
        throw Exception(Mensagem);
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    throw Abort();
}

bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel)
{
    const DateTime hoje = DateTime::today();
    if (GerenciadorVisivel() && F_eDoc->TabSheetNFSeVisivel() && Operacao == opVisualizar)
        return GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, hoje, QString(), false, Enviar,
                           SomenteLinhaDigitavel);
    return GerarBoleto(QStringLiteral("A"), Operacao == opVisualizar ? QStringLiteral("I") : QStringLiteral("N"), 0, hoje,
                       QString(), false, Enviar, SomenteLinhaDigitavel);
}

void TF_eDocImpressaoBoleto::AbreTitulos(const QString &Origem, int OpcaoValor, const DateTime &DataBase, bool Avulso)
{
    Query &q = *Q_Impressao_Boleto_Laser;
    q.SQL->SetText(Avulso ? sql_boleto_avulso : sql_boleto_laser);
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01")}, false);
    if (Origem == u"A") {
        AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-01")}, true);
        q.SQL->Add(QStringLiteral(" ORDER BY t.nota_saida, t.sequencial_titulo_receber "));
    } else {
        AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-00")}, true);
        q.SQL->Add(QStringLiteral(" ORDER BY t.sequencial_titulo_receber "));
    }
    q.ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(DataBase);
    q.ParamByName(QStringLiteral("OPCAO_VALOR")).SetAsInteger(OpcaoValor);
    q.Open();
    q.First();
}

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

bool TF_eDocImpressaoBoleto::GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor,
                                         const DateTime &DataBase, const QString &Justificativa, bool regerar,
                                         bool Enviar, bool SomenteLinhaDigitavel)
{
    QStringList impressao;
    QStringList mensagens;
    bool imprimeAoFim = false;
    bool resultado = true;
    Query &q = *Q_Impressao_Boleto_Laser;
    q.Close();
    q.SQL->Clear();
    VDivergenciaHomologacao = false;

    const bool avulso =
        GerenciadorVisivel() && (F_eDoc->TabSheetNFeVisivel() || F_eDoc->TabSheetNFSeVisivel());
    AbreTitulos(Origem, OpcaoValor, DataBase, avulso);

    if (q.IsEmpty())
        Para(QStringLiteral("Não há boletos a serem impressos!"));
    if (Texto(q, "SUPPLIER_CODIGO_AUTORIZACAO").trimmed().isEmpty()) {
        if (Nulo(q, "CODIGO_BANCO"))
            Para(QStringLiteral("O título referente a nota ") + Texto(q, "NOTA_SAIDA") +
                 QStringLiteral(" não esta relacionado a nenhum banco!"));
        if (Nulo(q, "CONTA_CORRENTE_DEFAULT"))
            Para(QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    }
    AbreParametrosEmpresa();

    for (; !q.Eof(); q.Next()) {
        if (Texto(q, "SITUACAO_APROVACAO") != u"A" && !SomenteLinhaDigitavel)
            Para(QStringLiteral("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de "
                                "Saída não autorizada!"));
        const double titulo = Numero(q, "SEQUENCIAL_TITULO_RECEBER");

        // Whether the title's e-mail goes now and whether its PDF joins the print list.
        bool enviaAgora = Enviar;
        bool listar = true;
        if (Origem == u"A" && Enviar && Inteiro(q, "NAO_EMITE_BOLETO_FATURAMENTO") == 1) {
            enviaAgora = false;
            listar = false;
        } else if (EnviaBoletoApenasSeNaoExistir() == 1) {
            listar = !ExisteBoletoArmazenado(titulo);
            imprimeAoFim = listar;
        } else {
            imprimeAoFim = true;
        }

        V_DadosAgenciaBoleto.clear();
        V_PostoAgencia.clear();
        V_ObservacaoBoleto.clear();
        if (!Texto(q, "SUPPLIER_CODIGO_AUTORIZACAO").trimmed().isEmpty())
            regerar = false;

        QString caminho;
        bool gerar = true;
        if (!regerar) {
            caminho = carregarBoleto(titulo);
            if (!caminho.isEmpty()) {
                gerar = false;
                if (Operacao == u"N" && !GerarNotificacaoEnvioBoleto(titulo, enviaAgora)) {
                    imprimeAoFim = false;
                    resultado = false;
                } else {
                    resultado = true;
                }
            }
        }
        if (gerar) {
            const LinhasInstrucao linhas = PreencheBoleto(OpcaoValor);
            if (ImpressaoBoletoPelaTelaTituloReceber)
                ControlaHomologacaoBoleto();
            if (!VDivergenciaHomologacao) {
                caminho = bolBoleto.GerarPDF(QStringLiteral("X"), Origem, mensagens);
                GravarBoleto({caminho, Origem, titulo, Valor(q, "VALOR"), Justificativa,
                              bolBoleto.CodigoBarra().LinhaDigitavel(), linhas, bolBoleto.LocalPagamento, mensagens});
                resultado = true;
                if (Origem != u"A") {
                    GerarNotificacaoEnvioBoleto(titulo, caminho, enviaAgora);
                } else if (!GerarNotificacaoEnvioBoleto(titulo, enviaAgora)) {
                    imprimeAoFim = false;
                    resultado = false;
                }
            }
        }
        if (listar && !caminho.isEmpty())
            impressao << caminho;
    }
    if (imprimeAoFim && Faturamento == 0)
        resultado = ImprimeBoletosGerados(impressao);
    return resultado;
}

QString TF_eDocImpressaoBoleto::ObterNossoNumero(double SequencialTitulo)
{
    Database &base = Base();
    const bool propria = !base.InTransaction();
    if (propria)
        base.StartTransaction();
    try {
        Query q(BaseDados);
        q.SQL->Add(QStringLiteral("SELECT kavro_fin.pkg_titulo_receber__geranossonumero(:p_sequencial_titulo_receber)"));
        q.ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetAsFloat(SequencialTitulo);
        q.Open();
        if (propria)
            base.Commit();
    } catch (...) {
        if (base.InTransaction())
            base.Rollback();
        throw;
    }
    const Variant numero = RetornaValorCampo(QStringLiteral("KAVRO_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO_BANCO"),
                                             QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QString(), Variant(SequencialTitulo));
    return numero.isNull() ? QString() : numero.toString();
}

LinhasInstrucao TF_eDocImpressaoBoleto::PreencheBoleto(int OpcaoValor)
{
    const Query &q = *Q_Impressao_Boleto_Laser;
    TbolTitulo &b = bolBoleto;
    TbolContaBancaria &conta = b.Cedente.ContaBancaria;

    // 1. The title, its bank and correspondent; its agency and account.
    Seq_Titulo = Numero(q, "SEQUENCIAL_TITULO_RECEBER");
    Codigo_Banco = Numero(q, "CODIGO_BANCO");
    const int banco = int(Codigo_Banco);
    Banco_Correspondente = q.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).Value();
    conta_correspondente = q.FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).Value();
    Q_AgenciaBoleto->Close();
    Q_AgenciaBoleto->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(q.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    Q_AgenciaBoleto->ParamByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).SetValue(conta_correspondente);
    Q_AgenciaBoleto->Open();

    // 2-3. The nosso número, then how far the account's range has come.
    NumeroBoletoTitulo = ObterNossoNumero(Seq_Titulo);
    if (!Banco_Correspondente.isNull())
        VerificaFaixaNossoNumero(Banco_Correspondente, conta_correspondente);
    else
        VerificaFaixaNossoNumero(Variant(Codigo_Banco), q.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());

    // 5-9. Agreement, payment place, dates, bank, assignor.
    if (banco == 1)
        b.Cedente.CodigoConvenio = ConvenioPeloNossoNumero(NumeroBoletoTitulo);
    b.LocalPagamento = LocalPagamentoBoleto(TextoOpcional(q, "LOCAL_PAGAMENTO"), banco, Texto(q, "CIDADE"));
    b.Cedente.LinhaDigitavelRecibPagador = Texto(q, "LINHA_DIGITAVEL_RECIB_PAGADOR");
    b.DataVencimento = q.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime();
    b.DataJuliana = Texto(q, "VENCIMENTO_JULIANO");
    b.Parcela = Texto(q, "PARCELA");
    b.TipoIdentificadorBoleto = Inteiro(q, "TIPO_IDENTIFICADOR_BOLETO");
    b.CobrancaRegistrada = Inteiro(q, "COBRANCA_REGISTRADA");
    conta.Banco.SetCodigo(CodigoBancoLayout(banco));
    b.Cedente.Nome = Texto(q, "NOME_CEDENTE").isEmpty() ? Texto(*Q_DadosCedente, "CEDENTE") : Texto(q, "NOME_CEDENTE");
    if (banco == 604)
        b.Cedente.Nome = Texto(q, "NOME_BENEFICIARIO");
    if (Inteiro(q, "IMPRIME_ENDERECO_CEDENTE") == 1)
        b.Cedente.EnderecoCedente = Texto(q, "ENDERECO_CEDENTE");
    b.Cedente.IdentificacaoEmpresa = Texto(q, "IDENTIFICACAO_EMPRESA_COBRANCA");
    b.Cedente.CodigoEmpresaBanco = Texto(q, "CODIGO_EMPRESA_BANCO");

    // 10-11. Assignor code, digit and agreement.
    const QString codigoCedente = Texto(q, "CODIGO_CEDENTE");
    const CodigosCedente codigos = CodigosCedentePorBanco(
        banco, {codigoCedente, Texto(q, "DIGITO_CEDENTE"), Texto(q, "CODIGO_CEDENTE_DAYCOVAL"),
                Texto(q, "DIGITO_CEDENTE_DAYCOVAL"), Texto(q, "OPERACAO_DAYCOVAL"), Texto(q, "CODIGO_EMPRESA_BANCO")});
    b.Cedente.CodigoCedente = codigos.CodigoCedente;
    b.Cedente.DigitoCodigoCedente = codigos.DigitoCodigoCedente;
    b.Cedente.CodigoConvenio = codigos.CodigoConvenio;
    b.Cedente.Cedente7posicoes = banco == 104 && codigoCedente.size() == 7;

    // 12-15. Account, acceptance, agreements and contracts of some banks.
    conta.NumeroConta = Texto(q, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = Texto(q, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = Texto(q, "TIPO_CONTA");
    conta.BancoCorrespondente = Banco_Correspondente.isNull() ? QString() : Banco_Correspondente.toString();
    conta.UsoBanco = Texto(q, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = Inteiro(q, "IMPRIME_DIGITO_VERIFICADOR");
    conta.CIP = Texto(q, "CIP");
    conta.NossoNumeroRegraPadrao = Inteiro(q, "NOSSO_NUMERO_REGRA_PADRAO");
    conta.BoletoResponsabilidade = Nulo(q, "BOLETO_RESPONSABILIDADE") ? QStringLiteral("B") : Texto(q, "BOLETO_RESPONSABILIDADE");
    b.AceiteDocumento = Texto(q, "ACEITE_COBRANCA") == u"S" ? adSim : adNao;
    if (banco == 246 || banco == 643)
        b.Cedente.CodigoConvenio = Texto(q, "CODIGO_CONVENIO_PAGAMENTO");
    if (banco == 453) {
        const QString identificacao = Texto(q, "IDENTIFICACAO_EMPRESA_COBRANCA");
        conta.TipoContrato = identificacao.mid(4, 2);
        conta.NumeroContrato = identificacao.mid(6, 7);
        conta.DigitoContrato = identificacao.mid(13, 1);
    }

    // 16-17. The assignor's registration and address where a bank prints them.
    const Query &cedente = *Q_DadosCedente;
    if (conta.BancoCorrespondente == u"320") {
        b.Cedente.RazaoSocial = Texto(cedente, "CEDENTE");
        b.Cedente.NumeroCPFCGC = FormataNumero15Digitos(Texto(cedente, "CGC"));
        b.Cedente.Endereco.Rua = Texto(cedente, "ENDERECO");
        b.Cedente.Endereco.CEP = Texto(cedente, "CEP").left(8);
        b.Cedente.Endereco.Bairro = Texto(cedente, "BAIRRO");
        b.Cedente.Endereco.Cidade = Texto(cedente, "CIDADE");
        b.Cedente.Endereco.Estado = Texto(cedente, "UF").left(2);
    }
    if (banco == 399 && Inteiro(q, "COBRANCA_REGISTRADA") == 0) {
        b.Cedente.Endereco.Rua = Texto(q, "ENDERECO_CEDENTE");
        b.Cedente.Endereco.Complemento = Texto(q, "COMPLEMENTO_CEDENTE");
    }

    // 18. Agency.
    const Query &ag = *Q_AgenciaBoleto;
    conta.CodigoAgencia = Texto(ag, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = Texto(ag, "DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = Texto(ag, "CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = Texto(ag, "DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = Texto(ag, "NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = Texto(ag, "DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = Texto(ag, "POSTO_AGENCIA");
    V_PostoAgencia = conta.PostoAgencia;
    V_DadosAgenciaBoleto = QStringList{conta.CodigoAgencia, conta.DigitoAgencia, conta.CodigoAgenciaCorrespondente,
                                       conta.DigitoAgenciaCorrespondente, conta.NumeroContaCorrespondente,
                                       conta.DigitoContaCorrespondente}
                               .join(u'|');
    Q_AgenciaBoleto->Close();

    // 19-21. Document, wallet and values.
    b.DataDocumento = q.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime();
    b.NumeroDocumento = AjustaNomeArquivo(Texto(q, "NUMERO_TITULO"));
    b.DataProcessamento = DateTime::now();
    b.NossoNumero = NumeroBoletoTitulo;
    b.Carteira = CarteiraBoleto({TextoOpcional(q, "CARTEIRA_IMPRESSAO"), banco, Inteiro(q, "COBRANCA_REGISTRADA"),
                                 Inteiro(q, "TIPO_COBRANCA_CARTEIRA"), Metodo_Faturamento, Texto(q, "CARTEIRA")});
    AplicaValores(b, {Metodo_Faturamento, Calculo_Mora, OpcaoValor, Valor(q, "VALOR"),
                      q.FieldByName(QStringLiteral("DATA_DESCONTO")).AsDateTime(), Valor(q, "VALOR_DESCONTO"),
                      Valor(q, "MORA_DIARIA")});

    // 22. Instructions.
    QString observacao;
    PreencheInstrucoes(OpcaoValor, observacao);

    // 23. Payer.
    b.Sacado.Nome = Texto(q, "NOME_CLIENTE");
    if (Texto(q, "TIPO_INSCRICAO") != u"F") {
        b.Sacado.TipoInscricao = tiPessoaJuridica;
        b.Sacado.NumeroCPFCGC = FormataNumero15Digitos(Texto(q, "CNPJ_CLIENTE"));
    } else {
        b.Sacado.TipoInscricao = tiPessoaFisica;
        b.Sacado.NumeroCPFCGC = Texto(q, "CNPJ_CLIENTE");
    }
    b.Sacado.Endereco.Rua = Texto(q, "ENDERECO");
    b.Sacado.Endereco.CEP = Texto(q, "CEP").left(8);
    b.Sacado.Endereco.Bairro = Texto(q, "BAIRRO");
    b.Sacado.Endereco.Cidade = Texto(q, "CIDADE");
    b.Sacado.Endereco.Estado = Texto(q, "UF").left(2);

    // 24-26. Abatement, guarantor, delivery receipt.
    b.DescontoAbatimento = Inteiro(*Q_Parametros, "DESCONTO_ABATIMENTO_BOLETO") != 1 || ObservacaoValorAbatimento == 1
                               ? Currency()
                               : Valor(q, "DESCONTO_ABATIMENTO");
    if (!Banco_Correspondente.isNull() || Inteiro(q, "IMPRIME_SACADOR_AVALISTA") == 1) {
        b.SacadoAvalista.Nome = Texto(q, "SACADOR_AVALISTA");
        b.SacadoAvalista.NumeroCPFCGC = FormataDocumentoAvalista(Texto(q, "SACADOR_AVALISTA_CNPJ"));
    }
    if (!Q_ParametrosFinanceiro->IsEmpty())
        b.ImprimeComprovanteEntrega = Inteiro(*Q_ParametrosFinanceiro, "IMPRIME_COMPROVANTE_ENTREGA") == 1 ? aSim : aNao;

    // 27. The lines stored with the boleto.
    return LinhasInstrucaoArmazenadas(observacao, b.Instrucoes);
}

void TF_eDocImpressaoBoleto::PreencheInstrucoes(int OpcaoValor, QString &Observacao)
{
    const Query &q = *Q_Impressao_Boleto_Laser;
    TbolTitulo &b = bolBoleto;
    const QString correspondente = b.Cedente.ContaBancaria.BancoCorrespondente;
    ObservacaoValorAbatimento = 0;
    b.GeraObsevacaoPadraoVariaveis = 0;
    b.Instrucoes.clear();

    Query &obs = *Q_Observacao_Banco;
    obs.Close();
    obs.ParamByName(QStringLiteral("BANCO")).SetAsFloat(correspondente.isEmpty() ? Codigo_Banco : StrToFloat(correspondente));
    obs.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(q.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    obs.Open();
    bool adicionada = false;
    if (!obs.IsEmpty() && !Nulo(obs, "OBSERVACAO_BOLETO")) {
        if (correspondente != u"320")
            b.Instrucoes << QStringLiteral("  ");
        b.GeraObsevacaoPadraoVariaveis = Inteiro(obs, "GERAR_OBS_PADRAO_VARIAVEIS");

        ValoresObservacao v;
        v.NumeroNota = ValorDoTitulo(QStringLiteral(
            "SELECT n.nota_saida FROM kavro_fin.relacionamento_titulo_receber r "
            "JOIN kavro_ven.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida "
            "WHERE r.sequencial_titulo_receber = :SEQ ORDER BY r.id_relacionamento_titulo_receber LIMIT 1"), Seq_Titulo);
        v.NumeroPedido = ValorDoTitulo(QStringLiteral(
            "SELECT p.numero_pedido FROM kavro_fin.relacionamento_titulo_receber r "
            "JOIN kavro_ven.pedido p ON p.numero_pedido = r.numero_pedido "
            "WHERE r.sequencial_titulo_receber = :SEQ ORDER BY r.id_relacionamento_titulo_receber LIMIT 1"), Seq_Titulo);
        v.CodigoCliente = ValorDoTitulo(QStringLiteral(
            "SELECT codigo_cliente FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = :SEQ"), Seq_Titulo);
        v.CodigoAgente = ValorDoTitulo(QStringLiteral(
            "SELECT codigo_representante FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = :SEQ"), Seq_Titulo);
        v.DescontoAbatimento = Numero(q, "DESCONTO_ABATIMENTO");
        v.ValorMulta = Numero(q, "VALOR_MULTA");
        v.DiasProtesto = Texto(q, "DIAS_PROTESTO");
        v.Multa = Numero(q, "MULTA");
        v.MoraDiaria = Numero(q, "MORA_DIARIA");
        v.PercentualMoraDiaria = Numero(q, "PERCENTUAL_MORA_DIARIA");
        v.ValorDesconto = Numero(q, "VALOR_DESCONTO");
        v.Desconto = Numero(q, "DESCONTO");
        v.DataDesconto = q.FieldByName(QStringLiteral("DATA_DESCONTO")).AsDateTime();
        v.DataProtesto = Texto(q, "DATA_PROTESTO");
        v.GerarObsPadraoVariaveis = b.GeraObsevacaoPadraoVariaveis;
        v.OpcaoValor = OpcaoValor;
        const ObservacaoSubstituida substituida = SubstituiVariaveisObservacao(Texto(obs, "OBSERVACAO_BOLETO"), v);
        if (substituida.TinhaValorAbatimento)
            ObservacaoValorAbatimento = 1;
        Observacao = substituida.Texto;
        b.Instrucoes << Observacao;
        adicionada = true;
    }
    V_ObservacaoBoleto = obs.IsEmpty() ? QString() : Texto(obs, "OBSERVACAO_BOLETO");
    obs.Close();

    AplicaEspecieBoleto(b, Texto(q, "ESPECIE_BOLETO"));
    AdicionaInstrucoesMetodo(b, {Metodo_Faturamento, Inteiro(q, "EMPRESA_LOCAL"), int(Codigo_Banco), correspondente,
                                 Valor(q, "VALOR"), Texto(q, "MULTA"), Numero(q, "MULTA"), Texto(*Q_DadosCedente, "CGC"),
                                 Texto(q, "CODIGO_CLIENTE_REPRESENTANTE"), Texto(q, "NOTA_SAIDA"), OpcaoValor, adicionada});
}

bool TF_eDocImpressaoBoleto::GravarBoleto(const DadosBoletoGravado &d)
{
    QFile arquivo(d.Caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o boleto gerado ") + d.Caminho + QStringLiteral("."));
    const QByteArray pdf = arquivo.readAll();
    const QString nome = QFileInfo(d.Caminho).fileName();
    const QString local = d.LocalPagamento.left(70);
    auto linhas = [&](Query &q) {
        for (int i = 0; i < 8; ++i)
            q.ParamByName(QStringLiteral("LINHA_INSTRUCAO_%1").arg(i + 1)).SetAsString(d.Linhas[std::size_t(i)]);
    };

    if (ID_SERASA_PEFIN_ITEM != 0) {
        Query q(BaseDados);
        q.SQL->Add(QStringLiteral(
            "UPDATE kavro_fin.serasa_pefin_item SET boleto_impresso = :BOLETO_IMPRESSO, nome_arquivo = :NOME_ARQUIVO, "
            "linha_digitavel = :LINHA_DIGITAVEL, linha_instrucao_1 = :LINHA_INSTRUCAO_1, "
            "linha_instrucao_2 = :LINHA_INSTRUCAO_2, linha_instrucao_3 = :LINHA_INSTRUCAO_3, "
            "linha_instrucao_4 = :LINHA_INSTRUCAO_4, linha_instrucao_5 = :LINHA_INSTRUCAO_5, "
            "linha_instrucao_6 = :LINHA_INSTRUCAO_6, linha_instrucao_7 = :LINHA_INSTRUCAO_7, "
            "linha_instrucao_8 = :LINHA_INSTRUCAO_8, local_pagamento = :LOCAL_PAGAMENTO "
            "WHERE id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM"));
        q.ParamByName(QStringLiteral("BOLETO_IMPRESSO")).SetAsBlob(pdf);
        q.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
        q.ParamByName(QStringLiteral("LINHA_DIGITAVEL")).SetAsString(d.LinhaDigitavel);
        linhas(q);
        q.ParamByName(QStringLiteral("LOCAL_PAGAMENTO")).SetAsString(local);
        q.ParamByName(QStringLiteral("ID_SERASA_PEFIN_ITEM")).SetAsFloat(ID_SERASA_PEFIN_ITEM);
        q.ExecSQL();
        return true;
    }

    // The stored boleto and the title's digitable line go together or not at
    // all: a title never shows a line whose boleto was not kept.
    Database &base = Base();
    std::optional<ScopedTransaction> transacao;
    if (!base.InTransaction())
        transacao.emplace(base);
    Query inclui(BaseDados);
    inclui.SQL->Add(QStringLiteral(
        "INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
        "nome_arquivo, boleto_impresso, usuario_criacao, data_criacao, origem, valor_boleto, linha_instrucao_1, "
        "linha_instrucao_2, linha_instrucao_3, linha_instrucao_4, linha_instrucao_5, linha_instrucao_6, "
        "linha_instrucao_7, linha_instrucao_8, mensagem_completa, justificativa) "
        "VALUES (nextval('kavro_fin.sq_titulo_receber_boleto'), :SEQUENCIAL_TITULO_RECEBER, :NOME_ARQUIVO, "
        ":BOLETO_IMPRESSO, current_user, kavro.sysdate(), :ORIGEM, :VALOR_BOLETO, :LINHA_INSTRUCAO_1, "
        ":LINHA_INSTRUCAO_2, :LINHA_INSTRUCAO_3, :LINHA_INSTRUCAO_4, :LINHA_INSTRUCAO_5, :LINHA_INSTRUCAO_6, "
        ":LINHA_INSTRUCAO_7, :LINHA_INSTRUCAO_8, :MENSAGEM_COMPLETA, :JUSTIFICATIVA)"));
    inclui.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(d.SequencialTitulo);
    inclui.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
    inclui.ParamByName(QStringLiteral("BOLETO_IMPRESSO")).SetAsBlob(pdf);
    inclui.ParamByName(QStringLiteral("ORIGEM")).SetAsString(d.Origem);
    inclui.ParamByName(QStringLiteral("VALOR_BOLETO")).SetAsCurrency(d.Valor);
    linhas(inclui);
    inclui.ParamByName(QStringLiteral("MENSAGEM_COMPLETA")).SetAsString(d.MensagemInstrucao.join(u'\n'));
    inclui.ParamByName(QStringLiteral("JUSTIFICATIVA")).SetAsString(d.Justificativa);
    inclui.ExecSQL();

    Query linha(BaseDados);
    linha.SQL->Add(QStringLiteral("UPDATE kavro_fin.titulo_receber SET linha_digitavel_boleto = :LINHA "
                                  "WHERE sequencial_titulo_receber = :SEQ"));
    linha.ParamByName(QStringLiteral("LINHA")).SetAsString(d.LinhaDigitavel);
    linha.ParamByName(QStringLiteral("SEQ")).SetAsFloat(d.SequencialTitulo);
    linha.ExecSQL();
    if (transacao)
        transacao->Commit();
    return true;
}

bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar)
{
    try {
        const QString caminho = carregarBoleto(SequencialTitulo);
        if (caminho.isEmpty())
            return false;
        if (Visualizar)
            AbreArquivo(caminho, this);
        else
            ImprimeArquivo(caminho, this);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const QStringList &Boletos)
{
    if (Boletos.isEmpty())
        return true;
    try {
        Query modo(BaseDados);
        modo.SQL->Add(QStringLiteral("SELECT modo_emissao_documento_edoc FROM kavro_rh.funcionario "
                                     "WHERE trim(username) = trim(current_user) LIMIT 1"));
        modo.Open();
        const bool visualizar = !modo.IsEmpty() && modo.Fields(0).AsString() == u"V";
        const QString caminho = MesclaArquivosPDF(Boletos, QStringLiteral("Merge.pdf"));
        const bool entregue = visualizar || Imprimir == 0 ? AbreArquivo(caminho, this) : ImprimeArquivo(caminho, this);
        if (!entregue)
            throw Exception(QStringLiteral("Não foi possível ") +
                            (visualizar || Imprimir == 0 ? QStringLiteral("abrir") : QStringLiteral("imprimir")) +
                            QStringLiteral(" os boletos gerados (") + caminho + QStringLiteral(")."));
        return true;
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        // The boletos are stored; the user must know that their print failed.
        const QString mensagem = QStringLiteral("Os boletos foram gerados, mas não foi possível imprimi-los: ") +
                                 QString::fromUtf8(e.what());
        if (ImpressaoBoletoPelaTelaTituloReceber)
            throw Exception(mensagem);
        Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
        return false;
    }
}
