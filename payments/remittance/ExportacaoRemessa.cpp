#include "payments/remittance/ExportacaoRemessa.h"

#include "payments/remittance/RemessaBanco.h"
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"
#include "payments/remittance/U_Relatorio_Log_Remessa_Pagfor.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

RegistroDados Registro(const HostRow &linha)
{
    RegistroDados r;
    for (auto i = linha.cbegin(); i != linha.cend(); ++i)
        r.set(i.key(), i.value());
    return r;
}

// The run's messages and report: through the carrier when the host takes
// them, else the library's dialogs and preview.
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
    void mostra(const QString &m, MsgDlgType tipo)
    {
        if (!senha_.Mensagem(m))
            Dialogs::MessageDlg(m, tipo, mbOK);
    }

    TF_Enviar_Pagamento_Banco_Senha &senha_;
};

} // namespace

void GeraPagamentoEletronicoHost(const LeiauteRemessa &leiaute, TF_Enviar_Pagamento_Banco **janela,
                                 TF_Enviar_Pagamento_Banco_Senha *senha)
{
    if (!janela || !*janela || !senha)
        throw Exception(u"A janela de pagamentos não foi informada!"_qs);
    Database *base = Database::FindDatabase(u"Data_Base"_qs);
    if (!base)
        throw Exception(u"A biblioteca não está conectada ao banco de dados (DBSync)."_qs);
    const RegistroDados pagamento = Registro((*janela)->Q_Pagamento());
    const HostRow linhaParametro = (*janela)->Q_Parametro();
    const RegistroDados parametro = Registro(linhaParametro);
    FonteItensBanco itens(*base, (*janela)->SQLArquivo(), pagamento);
    BaseRemessaBanco banco(*base);
    TelaRemessaBiblioteca tela(*senha);
    const PedidoRemessa pedido{leiaute,
                               pagamento,
                               linhaParametro.isEmpty() ? nullptr : &parametro,
                               itens,
                               banco,
                               tela,
                               [senha](const QString &cpf) { return senha->CheckCPF1(cpf); },
                               [senha](const QString &cnpj) { return senha->CheckCGC1(cnpj); },
                               DateTime::now()};
    const ResultadoRemessa r = GeraPagamentoEletronico(pedido);
    senha->ValorTotalGerado = r.contadores.ValorTotalGerado.toDouble();
    senha->ValorTotalPagamento = r.contadores.ValorTotalPagamento.toDouble();
    senha->QtdeRegistrosControle = r.contadores.QtdeRegistrosControle;
    senha->QtdeRegistrosGerados = r.contadores.QtdeRegistrosGerados;
}

void GeraPagamentoEletronicoCNAB240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteCNAB240(), janela, senha);
}

void GeraPagamentoEletronicoItau(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteItau(), janela, senha);
}

void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteBrasil(), janela, senha);
}

void GeraPagamentoEletronicoBradescoCNAB240(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteBradescoCNAB240(), janela, senha);
}

void GeraPagamentoEletronicoReal(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteReal(), janela, senha);
}

void GeraPagamentoEletronicoBradesco(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteBradescoPagFor(), janela, senha);
}

void GeraPagamentoEletronicoSafra(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteSafra(), janela, senha);
}

void GeraPagamentoEletronicoCitiBank(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteCitiBank(), janela, senha);
}

void GeraPagamentoEletronicoUnibanco(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteUnibanco(), janela, senha);
}

void GeraPagamentoEletronicoSantander(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteSantander(), janela, senha);
}

void GeraPagamentoEletronicoHSBC(TF_Enviar_Pagamento_Banco **janela, TF_Enviar_Pagamento_Banco_Senha *senha)
{
    GeraPagamentoEletronicoHost(LeiauteHSBC(), janela, senha);
}
