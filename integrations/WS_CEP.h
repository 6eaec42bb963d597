#pragma once

// The client of the outside postal-code service, port ISDMCep: SOAP 1.1,
// RPC style, namespace "urn:U_SDM-ISDMCep", action "urn:U_SDM-ISDMCep#"
// followed by the operation. The window TF_CEP (U_CEP.h) calls two of its
// operations:
//
//     std::unique_ptr<ISDMCep> servico = GetISDMCep();
//     CepStructArray r = servico->ConsultaCep(hash, "01310100", info);
//
// Every request carries the installation's credential (pHashAut and pInfo,
// deployment settings). No text this module raises holds the credential.

#include "platform/net/SoapClient.h"

#include <QList>
#include <QString>

#include <memory>

// Deployment settings: the service's server ("https://host[:port]"; the
// port's path is the service's own) and the two parts of the credential.
inline constexpr const char *CONFIG_CEP_SERVIDOR = "VALTRINO_CEP_SERVIDOR";
inline constexpr const char *CONFIG_CEP_HASH_AUT = "VALTRINO_CEP_HASH_AUT";
inline constexpr const char *CONFIG_CEP_INFO = "VALTRINO_CEP_INFO";

inline constexpr const char *ISDMCepNamespace = "urn:U_SDM-ISDMCep";
inline constexpr const char *ISDMCepCaminho = "/WS/ConsultaCepWS.dll/soap/ISDMCep";

// One address of a reply (type CepStruct of "urn:ActionWebService").
struct CepStruct {
    QString cod_munic;  // IBGE municipality code
    QString cep;        // eight digits, no hyphen
    QString endereco;   // street
    QString uf;
    QString nome_munic; // municipality
    QString bairro;     // district
};
using CepStructArray = QList<CepStruct>;

// The service's port.
class ISDMCep
{
public:
    // `Endereco`: the port's address; `Transporte`: HTTP settings, else the
    // deployment's.
    explicit ISDMCep(const QString &Endereco, const HttpClient *Transporte = nullptr);

    CepStructArray ConsultaCep(const QString &pHashAut, const QString &cep, const QString &pInfo) const;
    CepStructArray ConsultaEndereco(const QString &pHashAut, const QString &endereco, const QString &bairro,
                                    const QString &nome_munic, const QString &uf, int limit,
                                    const QString &pInfo) const;

    // The transport (time-out, CA file).
    SoapClient &Transporte() { return client_; }

private:
    CepStructArray chama(const QString &operacao, const QStringList &segredos,
                         const SoapClient::Parameters &parametros) const;
    SoapClient client_;
};

inline constexpr const char *ISDMCepCaminhoWsdl = "/WS/ConsultaCepWS.dll/wsdl/ISDMCep";

// The proxy factory. Without UseWSDL, Addr is the port's address; with it,
// Addr is where the service's WSDL is read, and the port's address is the
// one the WSDL gives to the port ISDMCepPort of the service ISDMCepservice.
// An empty Addr is the installation's postal-code server (the port's path,
// or the WSDL's). HTTP: the settings of the given transport (time-out, CA
// file, headers), else the deployment's (NovoClienteSoap).
std::unique_ptr<ISDMCep> GetISDMCep(bool UseWSDL = false, const QString &Addr = {},
                                    const HttpClient *HTTPRIO = nullptr);

// The installation's credential for the service.
struct CredencialCep {
    QString HashAut;
    QString Info;
};
CredencialCep CredencialServicoCep();
