#pragma once

// The client of the Ravex trip-monitoring service over SOAP, port
// SiviraFullWebServiceSoap: SOAP 1.1, document/literal, elements qualified
// in the service namespace, action = namespace + "/" + operation. Only the
// types the trip route fills or reads are here; fields are in the order the
// service's schema declares them, which is their element order.
//
// A text field left unset (std::nullopt) is not sent; a set blank is. Numbers
// and booleans are always sent. A decimal is held as its text with "." as the
// separator ("1234.56"); a date-time is the database's local value and is
// sent as UTC.
//
// The same objects give the XML copies the route stores (GeraXMLEnvelope):
// there every field of the type is written, an unset one as an empty
// element, and the password never.

#include "platform/net/SoapClient.h"
#include "platform/types/DateTime.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Deployment setting: the service's server ("https://host[:port]"), used when
// a caller gives no address; the port's path is RavexCaminho.
inline constexpr const char *CONFIG_RAVEX_SOAP_SERVIDOR = "VALTRINO_RAVEX_SOAP_SERVIDOR";
inline constexpr const char *RavexCaminho = "/sivirafull/Service.asmx";
// The namespace of the service's schema and operations.
inline constexpr const char *RavexNamespace = "http://tempuri.org/";

using TextoRavex = std::optional<QString>;
using DecimalRavex = std::optional<QString>; // "1234.56", C locale
using DataHoraRavex = std::optional<DateTime>;

struct Item {
    int Sequencia = 0; // the item's position in its invoice, from 1
    TextoRavex Codigo, Descricao, Unidade;
    DecimalRavex Quantidade, ValorUnitario, PesoUnitario, PesoTotalBruto, PesoTotalLiquido, PesoLiquidoUnitario,
        CubagemUnitaria;
    TextoRavex Lote;
    DataHoraRavex ValidoAte, FabricadoEm;
    int DiasValidade = 0;
};

struct NotaFiscal {
    int Sequencia = 0;
    TextoRavex Numero;
    int Serie = 0;
    TextoRavex TipoOperacao, Referencia;
    DataHoraRavex EstimativaInicio, EstimativaFim;
    DecimalRavex Peso, PesoLiquido, Cubagem, Valor;
    TextoRavex Observacoes;
    TextoRavex CodigoVendedor, NomeVendedor, FoneVendedor, EmailVendedor;
    TextoRavex CodigoPromotor, CodigoSupervisor, CodigoGerente, NomePromotor, NomeSupervisor, NomeGerente,
        FonePromotor, FoneSupervisor, FoneGerente, EmailPromotor, EmailSupervisor, EmailGerente;
    int DivisaoEmpresarial = 0;
    QList<Item> Itens;
    TextoRavex IdVendedor, IdPromotor, IdGerente, NumeroOrdem;
    int QtdCaixas = 0;
    bool OrdemEspecial = false;
    TextoRavex NumeroPedido;
};

struct Entrega {
    int Sequencia = 0;
    TextoRavex Codigo, Referencia;
    DecimalRavex Latitude, Longitude;
    DataHoraRavex EstimativaInicio, EstimativaFim;
    DecimalRavex Peso, Cubagem, Valor;
    TextoRavex Endereco, Bairro, Cidade;
    QList<NotaFiscal> NotasFiscais;
    TextoRavex TipoCliente;
    int QtdCaixas = 0, TempoEntrega = 0;
    TextoRavex IniRecebManha, FimRecebManha, IniRecebTarde, FimRecebTarde;
};

struct Viagem {
    TextoRavex Identificador;
    DataHoraRavex EstimativaInicio, EstimativaFim;
    int IdCliente = 0, IdEmbarcador = 0, IdUnidade = 0;
    TextoRavex CNPJUnidade;
    int IdCooperativa = 0, IdTransportadora = 0;
    TextoRavex CodigoOrigem, Origem, CodigoDestino, Destino;
    int TemperaturaMinima = 0, TemperaturaMaxima = 0;
    TextoRavex Produto, Observacoes, Motorista, Placa, FoneMotorista, Tipo;
    DecimalRavex Peso, Valor, Cubagem;
    int ViagemPrioritaria = 0;
    QList<Entrega> Entregas;
    TextoRavex NumeroOrdemCarregamento;
    int QtdCaixas = 0;
    bool PossuiOrdemEspecial = false;
    DataHoraRavex InicioCarregamento, FimCarregamento, InicioPreFrio;
};

// The reply of both operations: a positive Id accepts (it is the trip's id
// at the service).
struct Retorno2 {
    int Id = 0;
    QString Mensagem;
    QString Identificador;
};

enum class TServico { ImportarViagem, CancelarViagem };
QString NomeServico(TServico Servico);

class SiviraFullWebServiceSoap
{
public:
    explicit SiviraFullWebServiceSoap(const QString &Endereco, const HttpClient *Transporte = nullptr);

    // A fault or a failed exchange raises; no text raised holds the password.
    Retorno2 ImportarViagem(const QString &Login, const QString &Senha, const Viagem &viagem) const;
    Retorno2 CancelarViagem(const QString &Login, const QString &Senha, int IdViagem, const QString &Identificador,
                            const QString &Cnpj, const QString &Anomalia) const;

    // The request as it is posted (for the log and the tests).
    QByteArray EnvelopeImportarViagem(const QString &Login, const QString &Senha, const Viagem &viagem) const;

    SoapClient &Transporte() { return client_; }

private:
    Retorno2 chama(TServico servico, const QString &Senha, const SoapClient::Parameters &parametros) const;
    SoapClient client_;
};

// The port at Addr; an empty Addr is the installation's server followed by
// the port's path. HTTP: the given transport's settings, else the
// deployment's.
std::unique_ptr<SiviraFullWebServiceSoap> GetSiviraFullWebServiceSoap(const QString &Addr = {},
                                                                      const HttpClient *HTTPRIO = nullptr);

// The XML copies: a request of the trip with Login and an empty Senha, or a
// reply, in a SOAP 1.1 envelope whose operation element is in NameSpace.
QString GeraXMLEnvelope(const Viagem &viagem, const QString &Usuario, TServico Servico, const QString &NameSpace);
QString GeraXMLEnvelope(const Retorno2 &retorno, TServico Servico, const QString &NameSpace);
