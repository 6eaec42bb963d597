/*
 * Runs the statements of ConfigBoletoSQL behind the configuration windows: two look-ups on
 * Data_Base, and a copy on the caller's connection whose second insert needs the key returned by
 * the first.
 */
#include "boleto/configuracao/ConfigBoleto.h"

#include "boleto/configuracao/ConfigBoletoSQL.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

int ProximaOrdemConfigBoleto(const Variant &IdTipoCodBar, int Tipo)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::ProximaOrdem));
    q.ParamByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(IdTipoCodBar);
    q.ParamByName(QStringLiteral("TIPO")).SetAsInteger(Tipo);
    q.Open();
    // MAX without GROUP BY yields one row even when no line matches, and COALESCE turns its null
    // into 0, so there is a row to read and a first line gets 0 + 1 = 1.
    return q.FieldByName(QStringLiteral("ORDEM")).AsInteger();
}

bool NomeCampoModalidadeValido(const QString &NomeCampo)
{
    try {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::ColunaModalidade));
        q.ParamByName(QStringLiteral("COLUMN_NAME")).SetAsString(NomeCampo);
        q.Open();
        return !q.IsEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

Variant CopiaTipoCodBar(Database &Base, const Variant &IdTipoCodBarOrigem, const Variant &CodigoBancoDestino)
{
    Query tipo(Base);
    tipo.SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::CopiaTipo));
    tipo.ParamByName(QStringLiteral("CODIGO_BANCO_DESTINO")).SetValue(CodigoBancoDestino);
    tipo.ParamByName(QStringLiteral("ID_TIPO_CODBAR_ORIGEM")).SetValue(IdTipoCodBarOrigem);
    // Opened rather than executed because the INSERT ends in RETURNING: the new key arrives as a
    // row, and an origin that matches nothing inserts nothing and gives no row.
    tipo.Open();
    if (tipo.IsEmpty())
        return {};
    const Variant novo = tipo.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    Query linhas(Base);
    linhas.SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::CopiaLinhas));
    linhas.ParamByName(QStringLiteral("ID_TIPO_CODBAR_NOVO")).SetValue(novo);
    linhas.ParamByName(QStringLiteral("CODIGO_BANCO_DESTINO")).SetValue(CodigoBancoDestino);
    linhas.ParamByName(QStringLiteral("ID_TIPO_CODBAR_ORIGEM")).SetValue(IdTipoCodBarOrigem);
    linhas.ExecSQL();
    return novo;
}
