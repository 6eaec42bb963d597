/*
 * Runs a payment-file export on behalf of the host's windows. It reads the batch and the account
 * parameters from the payment window, binds them with the database, the screen adapter and the
 * carrier's validators into one request, and hands that to GeraPagamentoEletronico. The outcome
 * travels back through the carrier: its Resultado and its counters. Exceptions are recorded there
 * and then passed on, so a caller has to expect both.
 */
#include "payments/remittance/ExportacaoRemessa.h"

#include "foundation/MensagensPeloHospedeiro.h"
#include "payments/remittance/LeiauteRemessa.h"
#include "payments/remittance/RemessaBanco.h"
#include "payments/remittance/U_Relatorio_Log_Remessa_Pagfor.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

// The run's messages (the library's message boxes, which the host may take)
// and the findings report (through the carrier when the host takes it, else
// the library's preview).
class TelaRemessaBiblioteca : public TelaRemessa
{
public:
    explicit TelaRemessaBiblioteca(TF_Enviar_Pagamento_Banco_Senha &senha) : senha_(senha) {}

    void mostraLog(const std::vector<RegistroDados> &linhas, const RegistroDados &pagamento) override
    {
        QStringList texto;
        for (const RegistroDados &l : linhas)
            texto << QStringList{l.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs), l.texto(u"NUMERO_TITULO"_qs),
                                 l.texto(u"CODIGO_FORNECEDOR"_qs), l.texto(u"RAZAO_SOCIAL"_qs),
                                 l.texto(u"OBSERVACAO"_qs)}
                         .join(u" | "_qs);
        // A true answer means the host took the findings, so the library's own preview is not
        // opened as well.
        if (senha_.Inconsistencias(texto))
            return;
        TF_Relatorio_Log_Remessa_Pagfor relatorio(linhas, pagamento);
        relatorio.preview();
    }
    void informa(const QString &m) override { mostra(m, MsgDlgType::Information); }
    void erro(const QString &m) override { mostra(m, MsgDlgType::Error); }
    void aviso(const QString &m) override { mostra(m, MsgDlgType::Warning); }
    QString outroNome(const QString &proposto) override { return senha_.OpenDialog1(proposto); }

private:
    void mostra(const QString &m, MsgDlgType tipo) { Dialogs::MessageDlg(m, tipo, mbOK); }

    TF_Enviar_Pagamento_Banco_Senha &senha_;
};

} // namespace

void GeraPagamentoEletronicoHost(const LeiauteRemessa &leiaute, TF_Enviar_Pagamento_Banco **janela,
                                 TF_Enviar_Pagamento_Banco_Senha *senha)
{
    // Both levels of the window pointer are tested, as it is dereferenced twice further down.
    if (!janela || !*janela || !senha)
        throw Exception(u"A janela de pagamentos não foi informada!"_qs);
    Database *base = Database::FindDatabase(u"Data_Base"_qs);
    if (!base)
        throw Exception(u"A biblioteca não está conectada ao banco de dados (DBSync)."_qs);
    const RegistroDados pagamento = (*janela)->Q_Pagamento();
    const RegistroDados parametro = (*janela)->Q_Parametro();
    FonteItensBanco itens(*base, (*janela)->SQLArquivo(), pagamento);
    BaseRemessaBanco banco(*base);
    TelaRemessaBiblioteca tela(*senha);
    // The request points at parametro and is handed the other locals, so they are declared before
    // it and outlive it. An account without a parameter row is passed as a null pointer, not as an
    // empty row.
    const PedidoRemessa pedido{leiaute,
                               pagamento,
                               parametro.isEmpty() ? nullptr : &parametro,
                               itens,
                               banco,
                               tela,
                               [senha](const QString &cpf) { return senha->CheckCPF1(cpf); },
                               [senha](const QString &cnpj) { return senha->CheckCGC1(cnpj); },
                               DateTime::now()};
    // A named local, so it lives through the whole run and until the function is left, by return
    // or by exception.
    const MensagensPeloHospedeiro mensagens(*senha);
    // Cleared before the run, so that no file name or failure of an earlier export is left beside
    // the new outcome.
    senha->Resultado = ResultadoEnvio();
    ResultadoRemessa r;
    try {
        r = GeraPagamentoEletronico(pedido);
    } catch (const Abort &) {
        // A cancelled run is told apart from a failed one: no failure text is recorded, and the
        // exception still reaches the caller.
        senha->Resultado.situacao = ResultadoEnvio::Cancelado;
        throw;
    } catch (const Exception &e) {
        senha->Resultado.situacao = ResultadoEnvio::Falhou;
        senha->Resultado.falhas = QStringList{e.message()};
        throw;
    }
    // Reached only when the run returned normally; after an exception this function leaves the
    // carrier's counters untouched.
    senha->ValorTotalGerado = r.contadores.ValorTotalGerado.toDouble();
    senha->ValorTotalPagamento = r.contadores.ValorTotalPagamento.toDouble();
    senha->QtdeRegistrosControle = r.contadores.QtdeRegistrosControle;
    senha->QtdeRegistrosGerados = r.contadores.QtdeRegistrosGerados;
    // A run can also end without an exception and without sending. It then counts as failed and
    // gives no file name, while the failures are copied in both cases.
    senha->Resultado.situacao = r.enviado ? ResultadoEnvio::Gerado : ResultadoEnvio::Falhou;
    senha->Resultado.arquivo = r.enviado ? r.arquivo : QString();
    senha->Resultado.falhas = r.falhas;
}

void GeraPagamentoEletronicoHost(const char *exportacao, TF_Enviar_Pagamento_Banco **janela,
                                 TF_Enviar_Pagamento_Banco_Senha *senha)
{
    // An unknown export name stops here, before the windows or the carrier are looked at.
    const LeiauteRemessa *leiaute = LeiautePorExportacao(QString::fromLatin1(exportacao));
    if (!leiaute)
        throw Exception(u"Nenhum leiaute de remessa para a exportação %1."_qs.arg(QString::fromLatin1(exportacao)));
    GeraPagamentoEletronicoHost(*leiaute, janela, senha);
}
