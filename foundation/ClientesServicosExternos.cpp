/*
 * Builds HTTP and SOAP clients with the deployment's CA file and reply size limit already applied.
 * The limit is looked up for each client, so a bad setting throws when the client is created.
 */
#include "foundation/ClientesServicosExternos.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "platform/types/Format.h"

qint64 LimiteResposta(TamanhoResposta Tamanho)
{
    const bool arquivo = Tamanho == TamanhoResposta::Arquivo;
    const QString nome = QString::fromLatin1(arquivo ? CONFIG_LIMITE_ARQUIVO_MIB : CONFIG_LIMITE_RESPOSTA_MIB);
    const QString texto = ConfiguracaoImplantacaoOpcional(nome).trimmed();
    int mib = arquivo ? 64 : 8;
    // A blank setting keeps the default, while 0, 4097 or plain text throws.
    if (!texto.isEmpty() && (!TryStrToInt(texto, mib) || mib < 1 || mib > 4096))
        throw Exception(QStringLiteral("A configuração %1 deve ser um número de MiB entre 1 e 4096.").arg(nome));
    // Widened before multiplying: 4096 MiB is 4294967296 bytes, more than a 32-bit int holds.
    return qint64(mib) * 1024 * 1024;
}

HttpClient NovoClienteHttp(TamanhoResposta Tamanho)
{
    HttpClient cliente;
    cliente.setCaFile(ConfiguracaoImplantacaoOpcional(QString::fromLatin1(CONFIG_ARQUIVO_CA)));
    cliente.setMaxReplyBytes(LimiteResposta(Tamanho));
    return cliente;
}

SoapClient NovoClienteSoap(const QString &Endereco, XmlEncoding Codificacao)
{
    SoapClient cliente(Endereco, Codificacao);
    cliente.http() = NovoClienteHttp();
    return cliente;
}
