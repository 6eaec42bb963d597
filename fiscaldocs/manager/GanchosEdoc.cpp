#include "fiscaldocs/manager/GanchosEdoc.h"

#include "boleto/emissao/ConsultasBoleto.h"
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/plugboleto/PlugBoleto.h"
#include "boleto/titulo_receber/BoletoTituloReceber.h"
#include "fiscaldocs/manager/GanchosEdocSQL.h"
#include "fiscaldocs/manager/U_eDocDocumentosSQL.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/nfe/EnvioExpedicaoNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/U_eDoc.h"
#include "integrations/CieloApiCheckout.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "integrations/U_IntegracaoSafeTrace.h"
#include "integrations/WebhooksApiReclassificacao.h"
#include "platform/db/Database.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/RichEdit.h"

#include <cmath>
#include <memory>

namespace SQL = GanchosEdocSQL;

namespace {

using U_eDoc::clBlack;
using U_eDoc::clGreen;

// IN-lists: the selection, the notes and invoices of a boleto run, the
// titles of a PlugBoleto run and of its print, the shipping lists of a
// PlugBoleto run.
constexpr int ChaveNotasBoleto = 7;
constexpr int ChaveNotasSaidaBoleto = 9;
constexpr int ChaveTitulosBoleto = 10;
constexpr int ChaveTitulosSolicitados = 12;
constexpr int ChaveRomaneiosBoleto = 13;

void exibirLog(const QString &texto, int cor)
{
    if (F_eDoc)
        F_eDoc->exibirLog(texto, cor);
}

QString mensagemDe(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const Exception *>(&e))
        return x->message();
    return QString::fromUtf8(e.what());
}

QString numeroSimples(double numero) { return QString::number(numero, 'f', 0); }
double numero(const DataSet &d, const char *coluna) { return d.FieldByName(QString::fromLatin1(coluna)).AsFloat(); }
QString texto(const DataSet &d, const char *coluna) { return d.FieldByName(QString::fromLatin1(coluna)).AsString(); }

// The window works on shipping lists (its IN-list 14 holds them).
bool trabalhaComRomaneios()
{
    return !ValorSQL("SELECT 1 FROM kavro.clausula_in WHERE chave = 14 LIMIT 1", {}).isNull();
}

void preencheClausulaIn(int chave, DataSet &d, const char *coluna)
{
    ExcluiClausulaIn(chave);
    for (d.First(); !d.Eof(); d.Next())
        InsereClausulaIn(chave, Variant(numero(d, coluna)));
}

// One call of the Duzevare Rod package for a note.
void chamaSupplierPay(const char *sql, double idNota) { AbreSQL(sql, {{"p_id_nota_fiscal", Variant(idNota)}}); }

ganchos::RomaneioMonitorado romaneioMonitorado(const DataSet &d, const char *utiliza)
{
    return {int(numero(d, utiliza)), int(numero(d, "possui_nota_pendentes")), int(numero(d, "possui_nota_aprovadas")),
            texto(d, "status_monitoramento").trimmed()};
}

// ---- Duzevare Rod -------------------------------------------------------------

// filtrar 0: every selected note of a Duzevare Rod customer; 1: those to invoice.
std::unique_ptr<Query> notasSupplierPay(int filtrar)
{
    return AbreSQL(SQL::SupplierPayClientes, {{"filtrarAutorizada", Variant(filtrar)}});
}

void validarPreAutorizacaoSupplierPay()
{
    const auto notas = notasSupplierPay(0);
    for (notas->First(); !notas->Eof(); notas->Next()) {
        exibirLog(QStringLiteral("Duzevare Rod - Validando Pré-Autorizações...") + texto(*notas, "documento"), clBlack);
        try {
            chamaSupplierPay(SQL::SupplierPayPreAutorizacao, numero(*notas, "id_nota_fiscal"));
        } catch (const std::exception &e) {
            throw Exception(TraduzMensagemErro(mensagemDe(e)));
        }
        exibirLog(QString(), clBlack);
        exibirLog(QStringLiteral("Duzevare Rod - Pré-Autorizações - Ok"), clGreen);
    }
}

// The invoicing (a failure puts the note back in processing) or the boleto
// request of every note to invoice; a failing note does not stop the others.
void faturamentoSupplierPay(const QString &inicio, const char *sql, const QString &fim, bool voltaAoProcessamento)
{
    const auto notas = notasSupplierPay(1);
    for (notas->First(); !notas->Eof(); notas->Next()) {
        const double id = numero(*notas, "id_nota_fiscal");
        try {
            exibirLog(inicio + texto(*notas, "documento"), clBlack);
            chamaSupplierPay(sql, id);
            exibirLog(fim, clGreen);
        } catch (const std::exception &e) {
            if (voltaAoProcessamento)
                setarSituacaoNFeProcessamento(int(id));
            exibirLog(TraduzMensagemErro(mensagemDe(e)), clRed);
        }
    }
}

void cancelarFaturamentoSupplierPay(int idNota)
{
    const auto nota = AbreSQL(SQL::SupplierNotaCancelamento, {{"id_nota_fiscal", Variant(idNota)}});
    if (nota->IsEmpty())
        return;
    exibirLog(QStringLiteral("Duzevare Rod - Solicitando Cancelamento ..."), clBlack);
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    const bool propria = !base.InTransaction();
    try {
        if (propria)
            base.StartTransaction();
        chamaSupplierPay(SQL::SupplierPayCancelamento, numero(*nota, "id_nota_fiscal"));
        if (propria)
            base.Commit();
    } catch (const std::exception &e) {
        if (propria && base.InTransaction())
            base.Rollback();
        setarSituacaoNFeProcessamento(idNota);
        throw Exception(TraduzMensagemErro(mensagemDe(e)));
    }
    exibirLog(QStringLiteral("Duzevare Rod - Cancelamento Ok"), clGreen);
}

// ---- Card pre-authorisation ------------------------------------------------------

// Runs `passo` for every authorised card-checkout note of the selection; a
// failure puts the note back in processing with its line in red.
void paraCadaVendaCartao(const std::function<void(TCieloCheckout &, const DataSet &)> &passo)
{
    const auto vendas = AbreSQL(SQL::VendasCartao, {});
    if (vendas->IsEmpty())
        return;
    TCieloCheckout checkout;
    for (vendas->First(); !vendas->Eof(); vendas->Next()) {
        try {
            passo(checkout, *vendas);
        } catch (const std::exception &e) {
            setarSituacaoNFeProcessamento(int(numero(*vendas, "id_nota_fiscal")));
            exibirLog(TraduzMensagemErro(mensagemDe(e)), clRed);
        }
    }
}

QString pedidoDe(const DataSet &venda) { return numeroSimples(numero(venda, "sequencial_pedido")); }

void verificarPreAutorizacaoCartao()
{
    paraCadaVendaCartao([](TCieloCheckout &checkout, const DataSet &venda) {
        exibirLog(QStringLiteral("Integração Vendas Cartão - Consultando Pagamento ...") + texto(venda, "documento"), clBlack);
        QString json;
        const QString resultado = checkout.ConsultarPagamentoCheckoutOrderNumber(pedidoDe(venda), json);
        if (resultado != QLatin1String("OK"))
            throw Exception(resultado);
        const auto h = AbreSQL(SQL::HistoricoTransacaoCartao, {{"sequencial_pedido", Variant(numero(venda, "sequencial_pedido"))}});
        ganchos::PreAutorizacaoCartao p;
        p.sequencialPedido = numero(venda, "sequencial_pedido");
        p.agora = h->IsEmpty() ? DateTime::now().value() : h->FieldByName(QStringLiteral("agora")).AsDateTime().value();
        p.vigencia = h->IsEmpty() ? 0 : h->FieldByName(QStringLiteral("vigencia_autorizacao")).AsDateTime().value();
        p.status = h->IsEmpty() ? 0 : int(numero(*h, "status"));
        p.descricaoStatus = h->IsEmpty() ? QString() : texto(*h, "descricao_status");
        p.valorNota = numero(venda, "valor_total");
        p.valorPreAutorizado = h->IsEmpty() ? 0 : numero(*h, "valor");
        const QString recusa = ganchos::RecusaPreAutorizacao(p);
        if (!recusa.isEmpty()) {
            setarSituacaoNFeProcessamento(int(numero(venda, "id_nota_fiscal")));
            exibirLog(recusa, clRed);
        }
    });
}

void capturarTransacoesCartao()
{
    paraCadaVendaCartao([](TCieloCheckout &checkout, const DataSet &venda) {
        exibirLog(QStringLiteral("Integração Vendas Cartão - Atualizando valor da transação ...") + texto(venda, "documento"),
                  clBlack);
        QString json;
        const QString resultado = checkout.CapturarTransacao(pedidoDe(venda), json);
        if (resultado != QLatin1String("OK"))
            throw Exception(resultado);
        exibirLog(QStringLiteral("Integração Vendas Cartão - Transação OK"), clGreen);
    });
}

// ---- PlugBoleto -------------------------------------------------------------------

// The boleto data of the titles of the run: on shipping lists those of every
// invoice of the window's lists (through their master list, IN-list 9),
// otherwise those of the selected notes (IN-list 10).
std::unique_ptr<Query> parametrosPlugBoleto()
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(ConsultasBoleto::TitulosPlugBoleto());
    AtivaBlocosSQL(*q, {QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01")}, false);
    if (trabalhaComRomaneios()) {
        const auto listas = AbreSQL("SELECT numero FROM kavro.clausula_in WHERE chave = 14 ORDER BY numero", {});
        preencheClausulaIn(ChaveRomaneiosBoleto, *listas, "numero");
        const auto notas = AbreSQL(SQL::NotasPlugBoleto, {});
        preencheClausulaIn(ChaveNotasSaidaBoleto, *notas, "sequencial_nota_saida");
        AtivaBlocosSQL(*q, {QStringLiteral("CRITERIO-01")}, true);
    } else {
        const auto titulos = AbreSQL(SQL::TitulosNotasSelecionadas, {});
        preencheClausulaIn(ChaveTitulosBoleto, *titulos, "sequencial_titulo_receber");
        AtivaBlocosSQL(*q, {QStringLiteral("CRITERIO-00")}, true);
    }
    q->SQL->Add(QStringLiteral(" ORDER BY T.NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER "));
    q->ParamByName(QStringLiteral("OPCAO_VALOR")).SetAsInteger(0);
    q->ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(DateTime::today());
    q->Open();
    return q;
}

// The remittance type of the default account of the run's first title;
// "SM" when none.
QString tipoRemessaPlugBoleto()
{
    const auto q = parametrosPlugBoleto();
    const QString tipo =
        q->IsEmpty() ? QString()
                     : ValorSQL(SQL::TipoRemessaConta, {{"sequencial_conta_corrente", q->FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value()}})
                           .toString()
                           .trimmed();
    return tipo.isEmpty() ? QStringLiteral("SM") : tipo;
}

void gerarBoletosPlugBoleto()
{
    struct Limpa {
        ~Limpa()
        {
            for (int chave : {ChaveNotasSaidaBoleto, ChaveTitulosBoleto, ChaveTitulosSolicitados, ChaveRomaneiosBoleto})
                ExcluiClausulaIn(chave);
        }
    } limpa;
    auto titulos = parametrosPlugBoleto();
    // The first title decides for all whether nosso números are made.
    const Field *primeiro = titulos->IsEmpty() ? nullptr : &titulos->FieldByName(QStringLiteral("NUMERO_TITULO_BANCO"));
    if (!primeiro || primeiro->IsNull() || primeiro->AsString().trimmed() == QLatin1String(".")) {
        for (titulos->First(); !titulos->Eof(); titulos->Next()) {
            try {
                GeraNossoNumeroTitulo(numero(*titulos, "SEQUENCIAL_TITULO_RECEBER"));
            } catch (const std::exception &) {
                // Rolled back; the title goes to PlugBoleto as it is.
            }
        }
        titulos = parametrosPlugBoleto();
    }
    exibirLog(QStringLiteral("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde..."), clBlack);
    Query observacao(QStringLiteral("Data_Base"));
    observacao.SQL.SetText(ConsultasBoleto::ObservacaoBanco);
    Query &t = *titulos;
    observacao.BeforeOpen += [&](DataSet &) {
        observacao.ParamByName(QStringLiteral("BANCO")).SetValue(t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
        observacao.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
            .SetValue(t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    };
    IncluirBoletosPlugBoleto(t, observacao, F_eDoc ? F_eDoc->logProgresso() : nullptr);

    preencheClausulaIn(ChaveTitulosSolicitados, t, "SEQUENCIAL_TITULO_RECEBER");
    const auto solicitados = AbreSQL(SQL::SolicitaPlugBoleto, {});
    if (!solicitados->IsEmpty()) {
        ConsultarBoletosPlugBoleto(*solicitados, QStringLiteral("GESTAO_VENDAS"), QStringLiteral("E-DOC"), QString());
        ImprimirBoletosPlugBoleto(*solicitados, QStringLiteral("Print"), nullptr, QString());
    }
}

// ---- Boletos of the batch boleto window ----------------------------------------------

void gerarBoletos(DataSet &notas, TOperacaoBoleto operacao)
{
    const ganchos::PlanoBoletos plano = ganchos::PlanejaBoletos(notas);
    if (!plano.geraBoletos)
        return;
    TF_eDocImpressaoBoleto *janela = nullptr;
    try {
        janela = Form::CreateForm<TF_eDocImpressaoBoleto>(nullptr);
        F_eDocImpressaoBoleto = janela;
        janela->Empresa = plano.empresa;
        janela->SetEnviaBoletoApenasSeNaoExistir(1);
        exibirLog(QString(), clBlack);
        if (ganchos::VerificarHomologacaoBoletos()) {
            exibirLog(QStringLiteral("Iniciando geração e envio dos Boletos..."), clBlack);
            if (janela->GerenciarGeracaoBoleto(operacao, true, false))
                exibirLog(QStringLiteral("Geração dos Boletos Concluída..."), clGreen);
            else
                exibirLog(QStringLiteral("Falha no Envio dos Boletos!"), clRed);
        }
    } catch (const Abort &) {
        // The boleto window has told the clerk.
    } catch (const std::exception &e) {
        exibirLog(mensagemDe(e), clRed);
    }
    ExcluiClausulaIn(ChaveNotasBoleto);
    ExcluiClausulaIn(ChaveNotasSaidaBoleto);
    F_eDocImpressaoBoleto = nullptr;
    if (janela)
        janela->Free();
}

} // namespace

namespace ganchos {

bool EnviaMonitoramento(const RomaneioMonitorado &r)
{
    return r.utiliza == 1 && r.pendentes <= 0 && r.status == QLatin1String("P");
}

bool CancelaMonitoramento(const RomaneioMonitorado &r)
{
    return r.utiliza == 1 && r.pendentes <= 0 && (r.status == QLatin1String("A") || r.status == QLatin1String("M")) &&
           r.aprovadas <= 0;
}

bool EnviaTrafegus(const RomaneioMonitorado &r)
{
    bool inteiro = false;
    const int status = r.status.toInt(&inteiro);
    return r.utiliza == 1 && r.pendentes <= 0 && (r.status == QLatin1String("P") || (inteiro && status == 0));
}

RotaBoleto RotaDoTipoRemessa(const QString &tipoRemessa)
{
    const QString tipo = tipoRemessa.trimmed();
    if (tipo.isEmpty() || tipo == QLatin1String("SM"))
        return RotaBoleto::Janela;
    if (tipo == QLatin1String("PM") || tipo == QLatin1String("PA"))
        return RotaBoleto::PlugBoleto;
    return RotaBoleto::Nenhuma;
}

QString DescricaoStatusCartao(int status)
{
    static const char *const textos[] = {"Pendente", "Pago", "Negado", "Expirado", "Cancelado", "Não Finalizado",
                                         "Autorizado"};
    return status >= 1 && status <= 7 ? QString::fromUtf8(textos[status - 1]) : QStringLiteral("Chargeback");
}

QString RecusaPreAutorizacao(const PreAutorizacaoCartao &p)
{
    const QString pedido = QStringLiteral("A Pré Autorização do Cartão de Crédito do Pedido ") + numeroSimples(p.sequencialPedido);
    if (p.agora > p.vigencia)
        return pedido + QStringLiteral(" expirou!");
    if (p.status != 2 && p.status != 7)
        return pedido + QStringLiteral(" está com status (") + p.descricaoStatus + u')';
    // Compared in cents, as the amounts are kept.
    if (std::llround(p.valorNota * 100) > std::llround(p.valorPreAutorizado * 100))
        return QStringLiteral("O Valor da Nota Fiscal (") + FormatFloat(QStringLiteral("#,##0.00"), p.valorNota) +
               QStringLiteral(") ultrapassa o valor Pré Autorizado no Cartão de Crédito (") +
               FormatFloat(QStringLiteral("#,##0.00"), p.valorPreAutorizado) + u')';
    return {};
}

PlanoBoletos PlanejaBoletos(DataSet &notas)
{
    PlanoBoletos plano;
    ExcluiClausulaIn(ChaveNotasBoleto);
    for (notas.First(); !notas.Eof(); notas.Next())
        if (texto(notas, "situacao") == QLatin1String("A"))
            InsereClausulaIn(ChaveNotasBoleto, Variant(numero(notas, "id_nota_fiscal")));
    ExcluiClausulaIn(ChaveNotasSaidaBoleto);
    const auto documentos = AbreSQL(U_eDocDocumentosSQL::DocumentosFinanceiros, {});
    bool algumaNota = false;
    for (documentos->First(); !documentos->Eof(); documentos->Next()) {
        // The last row is the lowest invoice: its company is the run's.
        plano.empresa = numero(*documentos, "codigo_empresa");
        if (texto(*documentos, "duplicata") != QLatin1String("S")) {
            InsereClausulaIn(ChaveNotasSaidaBoleto, Variant(numero(*documentos, "sequencial_nota_saida")));
            algumaNota = true;
        }
    }
    plano.tipoRemessa = tipoRemessaPlugBoleto();
    plano.geraBoletos = plano.tipoRemessa == QLatin1String("SM") && algumaNota;
    return plano;
}

QString TipoRemessaPlugBoleto() { return tipoRemessaPlugBoleto(); }

TOperacaoBoleto OperacaoAposEnvio(DataSet &notas)
{
    if (notas.IsEmpty())
        return opEnviar;
    notas.First();
    const Variant linha = ValorSQL(SQL::LinhaDigitavelNota, {{"id_nota_fiscal", Variant(numero(notas, "id_nota_fiscal"))}});
    return linha.isNull() || linha.toString().trimmed().isEmpty() ? opEnviar : opReenviar;
}

bool TitulosBaixados() { return ValorSQL(SQL::TituloAberto, {}).isNull(); }

bool VerificarHomologacaoBoletos()
{
    const auto contas = AbreSQL(SQL::HomologacaoBoletos, {});
    if (contas->IsEmpty())
        return false;
    for (contas->First(); !contas->Eof(); contas->Next()) {
        if (!texto(*contas, "supplier_codigo_autorizacao").trimmed().isEmpty())
            continue;
        if (!VerificaHomologacaoBoleto(texto(*contas, "conta"), true, numero(*contas, "sequencial_conta_corrente"),
                                       numero(*contas, "id_especie_cobranca")))
            return false;
    }
    return true;
}

} // namespace ganchos

// ---- The hooks ----------------------------------------------------------------------

void GanchosEdoc::antesDoEnvioRomaneio(DataSet &)
{
    validarPreAutorizacaoSupplierPay();
    verificarPreAutorizacaoCartao();
}

void GanchosEdoc::faturamentoEBoletos(DataSet &)
{
    faturamentoSupplierPay(QStringLiteral("Duzevare Rod - Enviando Faturamento ..."), SQL::SupplierPayFaturamento,
                           QStringLiteral("Duzevare Rod - Faturamento OK"), true);
    faturamentoSupplierPay(QStringLiteral("Duzevare Rod - Solicitando Boletos ..."), SQL::SupplierPayBoletos,
                           QStringLiteral("Duzevare Rod - Boletos Ok"), false);
    capturarTransacoesCartao();
}

void GanchosEdoc::boletosNotasAutorizadas(DataSet &notas)
{
    if (auto *q = dynamic_cast<Query *>(&notas)) {
        q->Close();
        q->Open();
    }
    switch (ganchos::RotaDoTipoRemessa(tipoRemessaPlugBoleto())) {
    case ganchos::RotaBoleto::Janela:
        gerarBoletos(notas, ganchos::OperacaoAposEnvio(notas));
        break;
    case ganchos::RotaBoleto::PlugBoleto:
        gerarBoletosPlugBoleto();
        break;
    case ganchos::RotaBoleto::Nenhuma:
        break;
    }
}

void GanchosEdoc::reenviarEmailBoletos(DataSet &notas) { gerarBoletos(notas, opReenviar); }

QString GanchosEdoc::tipoRemessaBoleto() { return tipoRemessaPlugBoleto(); }

void GanchosEdoc::boletosPlugBoleto() { gerarBoletosPlugBoleto(); }

bool GanchosEdoc::titulosReceberBaixados() { return ganchos::TitulosBaixados(); }

bool GanchosEdoc::boletosHomologados() { return ganchos::VerificarHomologacaoBoletos(); }

void GanchosEdoc::enviarMonitoramento(DataSet &)
{
    const auto listas = AbreSQL(SQL::RomaneiosMonitoramento, {});
    for (listas->First(); !listas->Eof(); listas->Next()) {
        if (!ganchos::EnviaMonitoramento(romaneioMonitorado(*listas, "utiliza_sistema_monitoramento")))
            continue;
        const double romaneio = numero(*listas, "sequencial_romaneio");
        try {
            exibirLog(QString(), clBlack);
            exibirLog(QStringLiteral("Iniciando o envio do XML da Viagem... Romaneio: ") + numeroSimples(romaneio), clBlack);
            QString envio, retorno, mensagem;
            int codigo = 0;
            EnviaViagemMonitoramento(envio, retorno, codigo, numero(*listas, "codigo_empresa"), romaneio, true, mensagem);
            if (codigo <= 0) {
                exibirLog(QStringLiteral("Erro: ") + mensagem, clRed);
            } else {
                exibirLog(QStringLiteral("Envio do XML Concluído!"), clGreen);
                exibirLog(mensagem, clGreen);
            }
        } catch (const std::exception &e) {
            exibirLog(QStringLiteral("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: ") + numeroSimples(romaneio) +
                          QStringLiteral(". Erro: ") + mensagemDe(e),
                      clRed);
        }
    }
}

void GanchosEdoc::cancelarViagemMonitoramento(DataSet &)
{
    const auto listas = AbreSQL(SQL::RomaneiosMonitoramento, {});
    for (listas->First(); !listas->Eof(); listas->Next()) {
        if (!ganchos::CancelaMonitoramento(romaneioMonitorado(*listas, "utiliza_sistema_monitoramento")))
            continue;
        const double romaneio = numero(*listas, "sequencial_romaneio");
        try {
            exibirLog(QString(), clBlack);
            exibirLog(QStringLiteral("Iniciando o cancelamento da Integração da Viagem..."), clBlack);
            QString retorno, mensagem;
            int codigo = 0;
            CancelaViagemMonitoramento(int(numero(*listas, "protocolo_envio_moni")), numeroSimples(romaneio), QString(),
                                       numero(*listas, "codigo_empresa"), retorno, codigo, true, mensagem);
            if (codigo <= 0) {
                exibirLog(QStringLiteral("Erro: ") + mensagem, clRed);
            } else {
                exibirLog(QStringLiteral("Integração Viagem Cancelada! ") + mensagem, clGreen);
                exibirLog(mensagem, clGreen);
            }
        } catch (const std::exception &e) {
            exibirLog(QStringLiteral("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: ") + numeroSimples(romaneio) +
                          QStringLiteral(". Erro: ") + mensagemDe(e),
                      clRed);
        }
    }
}

void GanchosEdoc::enviarSafeTrace(DataSet &)
{
    const auto listas = AbreSQL(SQL::RomaneiosSafeTrace, {});
    QString xml;
    for (listas->First(); !listas->Eof(); listas->Next()) {
        const double romaneio = numero(*listas, "sequencial_romaneio");
        try {
            exibirLog(QString(), clBlack);
            exibirLog(QStringLiteral("Iniciando o envio do XML da Safe Trace... Romaneio: ") + numeroSimples(romaneio), clBlack);
            EnviaRomaneioSafeTrace(xml, true, numero(*listas, "codigo_empresa"), romaneio);
            exibirLog(QStringLiteral("Envio do XML Concluído!"), clGreen);
        } catch (const std::exception &) {
            // The traceability service has recorded and e-mailed the failure.
        }
    }
}

void GanchosEdoc::integrarMonitoramentoViagem()
{
    const auto listas = AbreSQL(SQL::RomaneiosTrafegus, {});
    if (!listas->IsEmpty())
        exibirLog(QStringLiteral("Iniciando Integração Trafegus"), clBlack);
    // The windows live as long as the manager (their owner); without one they
    // go with the run.
    QWidget *dono = dynamic_cast<QWidget *>(F_eDoc);
    std::vector<std::unique_ptr<TF_IntegracaoMonitoramentoViagens>> semDono;
    for (listas->First(); !listas->Eof(); listas->Next()) {
        if (!ganchos::EnviaTrafegus(romaneioMonitorado(*listas, "utiliza_monitoramento_viagem")))
            continue;
        const double romaneio = numero(*listas, "sequencial_romaneio");
        try {
            exibirLog(QStringLiteral(" "), clBlack);
            auto *janela = new TF_IntegracaoMonitoramentoViagens(dono);
            if (!dono)
                semDono.emplace_back(janela);
            janela->vCodigoEmpresa = int(numero(*listas, "codigo_empresa"));
            janela->vSequencialRomaneio = romaneio;
            janela->FormShow(nullptr);
            janela->btn_EnviaClick(nullptr);
            const QString retorno = janela->memoRetorno->toPlainText();
            if (janela->vViagemFaturada) {
                exibirLog(QStringLiteral("Envio da Integração da Viagem Concluída!"), clGreen);
                exibirLog(retorno, clGreen);
            } else {
                exibirLog(QStringLiteral("Erro: ") + retorno, clRed);
            }
        } catch (const std::exception &e) {
            exibirLog(QStringLiteral("Falha ao enviar o integração da Viagem Monitoramento do Romaneio: ") +
                          numeroSimples(romaneio) + QStringLiteral(". Erro: ") + mensagemDe(e),
                      clRed);
        }
    }
}

void GanchosEdoc::cancelamentoNota(int idNota) { cancelarFaturamentoSupplierPay(idNota); }

void GanchosEdoc::reclassificacaoRomaneio(double sequencialRomaneio, const QString &operacao)
{
    if (!U_eDoc::RomaneioPossuiReclassificacao(sequencialRomaneio)
        || !VerificaRecursoIntegracao(QStringLiteral("QuorvaneWebhooks"), QStringLiteral("Reclassificacao")))
        return;
    try {
        const QString resultado =
            TReclassificacao::Post_Reclassificacao(numeroSimples(sequencialRomaneio), operacao, QStringLiteral("FAT"), QStringLiteral("N"));
        if (resultado != QLatin1String("OK"))
            throw Exception(resultado);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro ao comunicar com o WebHooks \r") + mensagemDe(e));
    }
}

void GanchosEdoc::aposEnvioRomaneio(DataSet &notas)
{
    expedicao::EnviarEmailTransportadora(notas, exibirLog);
    expedicao::processarArquivosExpedicao(notas, exibirLog);
}

void RegistraGanchosEdoc() { RegistraGanchosNFe(std::make_unique<GanchosEdoc>()); }
