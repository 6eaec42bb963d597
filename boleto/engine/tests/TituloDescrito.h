/*
 * Fills a title, its assignor and its bank account from one line of text, for table-driven bank
 * tests. The text is cut at ";" into pairs, each pair at its first "=", and a chain of comparisons
 * sends the value to its field. Fields that are not named keep what the title already held, so a
 * test can start from a prepared title. A misspelt key fails the running test instead of being
 * ignored.
 */
#pragma once

#include "boleto/engine/bolCobranca.h"

#include <QHash>

#include <gtest/gtest.h>

// A title described as "field=value;..." so each case row shows only what the
// bank reads. Dates are yyyy-mm-dd, the amount is in cents.
inline void preencher(TbolTitulo &t, const QString &descricao)
{
    // Both names are references into the title, so the assignments below change the caller's
    // object and not a copy.
    TbolCedente &ced = t.Cedente;
    TbolContaBancaria &c = ced.ContaBancaria;
    // Needs all three parts, because they are read by index: "2024-05-10" becomes 2024, 5, 10.
    const auto data = [](const QString &v) {
        const QStringList p = v.split(u'-');
        return DateTime::fromDate(p[0].toInt(), p[1].toInt(), p[2].toInt());
    };
    // Built once, at the first call, and shared by later ones. The names must be spelled as here:
    // a lookup that misses gives the enum's zero value without failing the test.
    static const QHash<QString, TEspecieDocumento> especies = {
        {QStringLiteral("edDuplicataMercantil"), edDuplicataMercantil},
        {QStringLiteral("edDuplicataMercantialIndicacao"), edDuplicataMercantialIndicacao},
        {QStringLiteral("edDuplicataServico"), edDuplicataServico},
        {QStringLiteral("edFatura"), edFatura},
        {QStringLiteral("edOutros"), edOutros},
    };
    // Empty pieces are kept by the split, so an empty description or a trailing ";" arrives as an
    // empty key and is reported as unknown.
    for (const QString &par : descricao.split(u';')) {
        const QString k = par.section(u'=', 0, 0);
        // Takes the whole rest after the first "=", so a value may itself contain "=", though not
        // ";".
        const QString v = par.section(u'=', 1);
        if (k == u"banco")
            c.Banco.SetCodigo(v);
        else if (k == u"ag")
            c.CodigoAgencia = v;
        else if (k == u"dag")
            c.DigitoAgencia = v;
        else if (k == u"posto")
            c.PostoAgencia = v;
        else if (k == u"conta")
            c.NumeroConta = v;
        else if (k == u"dc")
            c.DigitoConta = v;
        else if (k == u"corr")
            c.BancoCorrespondente = v;
        else if (k == u"agcorr")
            c.CodigoAgenciaCorrespondente = v;
        else if (k == u"tconta")
            c.TipoConta = v;
        else if (k == u"tcont")
            c.TipoContrato = v;
        else if (k == u"ncont")
            c.NumeroContrato = v;
        else if (k == u"dcont")
            c.DigitoContrato = v;
        else if (k == u"uso")
            c.UsoBanco = v;
        else if (k == u"imp")
            c.ImprimirDigitoBoleto = v.toInt();
        else if (k == u"padrao")
            c.NossoNumeroRegraPadrao = v.toInt();
        else if (k == u"codced")
            ced.CodigoCedente = v;
        else if (k == u"digced")
            ced.DigitoCodigoCedente = v;
        else if (k == u"conv")
            ced.CodigoConvenio = v;
        else if (k == u"emp")
            ced.CodigoEmpresaBanco = v;
        else if (k == u"ced7")
            ced.Cedente7posicoes = v == u"1";
        else if (k == u"cart")
            t.Carteira = v;
        else if (k == u"nn")
            t.NossoNumero = v;
        else if (k == u"reg")
            t.CobrancaRegistrada = v.toInt();
        else if (k == u"parcela")
            t.Parcela = v;
        else if (k == u"jul")
            t.DataJuliana = v;
        else if (k == u"esp")
            t.EspecieDocumento = especies.value(v);
        else if (k == u"doc")
            t.DataDocumento = data(v);
        else if (k == u"venc")
            t.DataVencimento = data(v);
        else if (k == u"valor")
            t.ValorDocumento = Currency::fromCents(v.toLongLong());
        else
            ADD_FAILURE() << "unknown field " << qPrintable(k);
    }
}
