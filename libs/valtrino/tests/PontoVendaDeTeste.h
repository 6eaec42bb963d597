#pragma once

#include "testsupport/StandInGateway.h"
#include "testsupport/StandInSAT.h"
#include "testsupport/TestDatabase.h"

#include <QMap>
#include <QString>

#include <string>

// The point-of-sale setting of the host tests: the stand-in gateway of the
// tills of company 1, the SAT of till 1 and its cookie's settings, and the
// demo coupons back as the demo files have them.
namespace pontovenda {

inline StandInGateway::Conta ContaGateway()
{
    return {QStringLiteral("grupo-pdv"), QStringLiteral("caixa.pdv"), QStringLiteral("Senha-do-PDV")};
}

// The tills' parameters of company 1 pointed at the stand-in gateway.
inline void ApontaGateway(const StandInGateway &gateway)
{
    testsupport::execAdmin("UPDATE kavro_pdv.parametros SET edoc_host = '127.0.0.1', edoc_porta = " + std::to_string(gateway.port())
                           + ", edoc_grupo = 'grupo-pdv', edoc_usuario = 'caixa.pdv', edoc_senha = 'Senha-do-PDV'"
                             " WHERE codigo_empresa = 1");
}

// The settings of the SAT's cookie, as the host's environment.
inline QMap<QString, QString> AmbienteSAT()
{
    return {{QStringLiteral("VALTRINO_SAT_CNPJ"), QStringLiteral("11222333000181")},
            {QStringLiteral("VALTRINO_SAT_GRUPO"), QStringLiteral("grupo-sat")},
            {QStringLiteral("VALTRINO_SAT_USUARIO"), QStringLiteral("caixa.sat")},
            {QStringLiteral("VALTRINO_SAT_SENHA"), QStringLiteral("Senha-do-SAT")}};
}

inline StandInSAT::Conta ContaSAT()
{
    const QMap<QString, QString> a = AmbienteSAT();
    return {a.value(QStringLiteral("VALTRINO_SAT_CNPJ")), a.value(QStringLiteral("VALTRINO_SAT_GRUPO")),
            a.value(QStringLiteral("VALTRINO_SAT_USUARIO")), a.value(QStringLiteral("VALTRINO_SAT_SENHA"))};
}

// Till 1's SAT at the stand-in's port (ApontaSAT(8098): the demo's).
inline void ApontaSAT(quint16 porta)
{
    testsupport::execAdmin("UPDATE kavro_pdv.pdv SET sat_porta = " + std::to_string(porta) + " WHERE sequencial_pdv = 1");
}

// Demo coupon 1 (the NFC-e) and 2 (the SAT's) back in typing.
inline const char *const RestauraCupomNFCe = "UPDATE kavro_pdv.cupom SET situacao = 'D', numero_protocolo = NULL,"
                                             " data_autorizacao = NULL, log_operacao_venda = NULL WHERE id_cupom = 1";
inline const char *const RestauraCupomSAT =
    "UPDATE kavro_pdv.cupom SET situacao = 'D', numero_documento = NULL, serie_nfe = NULL, txt2 = NULL,"
    " data_autorizacao = NULL, log_operacao_venda = NULL, log_operacao_envio = NULL,"
    " chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 65, 1,"
    " numero_cupom, tipo_emissao_nfce, senha_chave_acesso) WHERE id_cupom = 2";

} // namespace pontovenda
