#include "foundation/ClientesServicosExternos.h"

#include "foundation/ConfiguracaoImplantacao.h"

HttpClient NovoClienteHttp()
{
    HttpClient cliente;
    cliente.setCaFile(ConfiguracaoImplantacaoOpcional(QString::fromLatin1(CONFIG_ARQUIVO_CA)));
    return cliente;
}

SoapClient NovoClienteSoap(const QString &Endereco, XmlEncoding Codificacao)
{
    SoapClient cliente(Endereco, Codificacao);
    cliente.http() = NovoClienteHttp();
    return cliente;
}
