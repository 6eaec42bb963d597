#include "fiscaldocs/nfe/EmissaoNFe.h"

QStringList RecusasSelecaoNFe(const QString &operacao, int selecionadas, const QStringList &foraDaSituacao,
                              int formaEmissao, const QString &motivo)
{
    const bool envio = operacao == QLatin1String("E");
    QStringList recusas;
    if (selecionadas == 0)
        recusas << QStringLiteral("Atenção! Selecione uma nota para prosseguir! ");
    if (envio && selecionadas > LimiteNotasPorLote)
        recusas << QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
    else if (!foraDaSituacao.isEmpty())
        recusas << (envio ? QStringLiteral("Atenção! Somente é permitido enviar NFe em Digitação!\r\n"
                                           "Utilize o botão resolver caso tenha NFe em Processamento.")
                          : QStringLiteral("Atenção! Somente é permitido resolver NFe em Processamento!\r\n"
                                           "Utilize o botão enviar caso tenha NFe em Digitação."));
    if (envio && formaEmissao != 1 && motivo.trimmed().isEmpty())
        recusas << QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return recusas;
}

QString TextoNumeracaoAutomatica()
{
    return QStringLiteral("Atenção! Operação não permitida!\r\n    O ducumento NF-e está com numeração\r\n"
                          "      automática ativa no ManagerEdoc.");
}

QStringList CabecalhoLoteNFe(const QString &numeroLote)
{
    return {QStringLiteral("NumLote=") + numeroLote, QStringLiteral("Formato=tx2")};
}

QString ChaveDaLinhaDoLote(const QString &linha)
{
    return linha.section(u'|', 1, 1);
}

bool DescartaAposFalhaDoResolve(const QString &mensagem)
{
    return !mensagem.contains(QLatin1String("EspdManNFeHandleNotFoundException"))
           && !mensagem.toUpper().contains(QLatin1String("CERTIFICADO VENCIDO"));
}

bool SituacaoParaResolver(const QString &situacao)
{
    return situacao.isEmpty() || situacao == QLatin1String("P") || situacao == QLatin1String("REGISTRADA")
           || situacao == QLatin1String("ENVIADA") || situacao == QLatin1String("RECEBIDA");
}
