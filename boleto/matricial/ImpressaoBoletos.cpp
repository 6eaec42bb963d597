/*
 * Prints boletos on pre-printed forms and then records the numbers they received. An export name
 * selects a layout; one pass over the dataset draws a page per row and remembers which title got
 * which number. Nothing is written to the database during that pass: the marks wait until the
 * printer is confirmed and are committed together with the job. The first row supplies the
 * starting number, and the count goes up by one per row, so the dataset's order decides the
 * numbering.
 */
#include "boleto/matricial/ImpressaoBoletos.h"

#include "boleto/matricial/BaseMatricial.h"
#include "foundation/MensagensPeloHospedeiro.h"
#include "foundation/U_KAVRO.h"
#include "host_api/TDataSetBoleto.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"

#include <QList>

namespace {

const QString NadaNumerado = QStringLiteral("Nenhum boleto foi numerado.");

// Pairs a title with the number drawn on its page, so that the update after the pass stores what
// was printed.
struct BoletoImpresso {
    QString sequencialTituloReceber;
    qint64 numero;
};

// The values the layouts print besides the dataset's fields.
void CompletaRegistro(const LeiauteBoleto &leiaute, RegistroMatricial &r, qint64 numero)
{
    r.set(QStringLiteral("@NUMERO_BOLETO"), QString::number(numero));
    // Six decimals keep the small part of the product: 150.00 x 0.033 is stored as "4.950000".
    r.set(QStringLiteral("@MORA_VALOR"),
          QString::number(NumeroCampo(r, QStringLiteral("VALOR")) * NumeroCampo(r, QStringLiteral("MORA")), 'f', 6));
    // The key is left out when the amount reaches the minimum, so its presence is what tells a
    // layout that the surcharge applies.
    if (NumeroCampo(r, QStringLiteral("VALOR_MINIMO_BOLETO")) > NumeroCampo(r, QStringLiteral("VALOR")))
        r.set(QStringLiteral("@TAXA_ADICIONAL"),
              QString::number(NumeroCampo(r, QStringLiteral("TAXA_ADICIONAL")), 'f', 2));
    if (leiaute.notaFiscal)
        r.set(QStringLiteral("@NOTA_FISCAL"), NotaFiscalTitulo(r.texto(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))));
}

void MarcaBoletos(Database &base, const QList<BoletoImpresso> &boletos)
{
    // One statement serves the whole list; only its two parameters change between runs.
    Query q(base);
    q.SQL->Add(QStringLiteral("update KAVRO_FIN.TITULO_RECEBER"));
    q.SQL->Add(QStringLiteral("set NUMERO_TITULO_BANCO = :numero_titulo_banco, SITUACAO = 'I'"));
    q.SQL->Add(QStringLiteral("where SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber"));
    for (const BoletoImpresso &b : boletos) {
        q.ParamByName(QStringLiteral("numero_titulo_banco")).SetAsString(QString::number(b.numero));
        q.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsFloat(b.sequencialTituloReceber.toDouble());
        q.ExecSQL();
    }
}

} // namespace

QString NotaFiscalTitulo(const QString &sequencialTituloReceber)
{
    const Variant cooperativa = RetornaConfiguracao(QStringLiteral("CODIGO_COOPERATIVA"));
    // The null test comes first so that a configuration without a value is never converted to a
    // number.
    if (cooperativa.isNull() || cooperativa.toDouble() <= 0)
        return {};
    Query q(BaseMatricial());
    q.SQL->Add(QStringLiteral("select observacao2 from KAVRO_FIN.TITULO_RECEBER_OBSERVACAO"));
    q.SQL->Add(QStringLiteral("where sequencial_titulo_receber = :sequencial_titulo_receber"));
    q.SQL->Add(QStringLiteral("order by id_titulo_receber_observacao"));
    q.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsFloat(sequencialTituloReceber.toDouble());
    q.Open();
    QStringList notas;
    for (; !q.Eof(); q.Next())
        notas << q.FieldByName(QStringLiteral("observacao2")).AsString();
    return notas.isEmpty() ? QString() : QStringLiteral("Nota Fiscal: ") + notas.join(u'/');
}

void ImprimeBoletos(const LeiauteBoleto &leiaute, TDataSetBoleto &dados, MatrixPrinter &impressora)
{
    if (!dados.Active())
        dados.Open();
    dados.First();
    // An empty dataset has no row to read, so the number falls back to 0 and is then not used.
    qint64 numero = dados.Eof() ? 0 : qint64(NumeroCampo(dados.Registro(), QStringLiteral("NUMERO_PRIMEIRO_BOLETO")));

    if (leiaute.defineFormulario) {
        // Starts from the printer's current set-up, so settings the layout does not fix keep the
        // host's values.
        MatrixPageSetup formulario = impressora.pageSetup();
        formulario.pitch = 12;
        formulario.columns = 82;
        formulario.lines = leiaute.linhas;
        if (leiaute.linhasPorPolegada)
            formulario.linesPerInch = leiaute.linhasPorPolegada;
        impressora.setPageSetup(formulario);
    }

    QList<BoletoImpresso> boletos;
    impressora.open(QString::fromLatin1(leiaute.titulo));
    try {
        while (!dados.Eof()) {
            RegistroMatricial r = dados.Registro();
            CompletaRegistro(leiaute, r, numero);
            ImprimeLeiaute(impressora, leiaute.itens, r);
            boletos.append({r.texto(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")), numero});
            // The advance comes before the end test, so a page break falls between boletos and
            // none follows the last: three rows give two breaks.
            dados.Next();
            ++numero;
            if (!dados.Eof())
                impressora.newPage();
        }
    } catch (...) {
        // The open document has to be dropped before the error goes on, or the printer would be
        // left with a half-drawn job.
        impressora.abort();
        throw;
    }

    // Must stay ahead of the marking: a cancelled dialog leaves by exception, so the next line is
    // not reached.
    ConfirmaImpressora(impressora, NadaNumerado);
    MarcaAoImprimir([&](Database &base) { MarcaBoletos(base, boletos); }, [&] { impressora.close(); }, NadaNumerado);
}

const std::vector<LeiauteBoletoExportacao> &LeiautesBoleto()
{
    // The entries hold references to the layouts, so the objects those functions return must live
    // as long as this table.
    static const std::vector<LeiauteBoletoExportacao> registro = {
        {"ex_impressao_boleto_menqarv", LeiauteBoletoMenqarv()},
        {"ex_imprime_boletos_nota_saida_banco_do_brasil", LeiauteBoletoBancoDoBrasil()},
        {"ex_imprime_boletos_nota_saida_bradesco", LeiauteBoletoBradesco()},
        {"ex_imprime_boletos_nota_saida_vestrumal", LeiauteBoletoVestrumal()},
        {"ex_imprime_boletos_nota_saida_real", LeiauteBoletoReal()},
    };
    return registro;
}

void ImprimeBoletoMatricialHost(const char *exportacao, TDataSetBoleto **dados, MatrixPrinter **impressora)
{
    // The host passes the addresses of its own variables, so both the address and the pointer
    // stored there are checked.
    if (!dados || !*dados || !impressora || !*impressora)
        throw Exception(QStringLiteral("O conjunto de boletos ou a impressora matricial do programa não foi informado."));
    for (const LeiauteBoletoExportacao &e : LeiautesBoleto())
        if (qstrcmp(e.exportacao, exportacao) == 0) {
            // Has to be alive while the printing runs, since that is when the message boxes can
            // appear.
            const MensagensPeloHospedeiro mensagens(**dados);
            ImprimeBoletos(e.leiaute, **dados, **impressora);
            return;
        }
    throw Exception(QStringLiteral("Nenhum formulário de boleto para a exportação %1.").arg(QString::fromLatin1(exportacao)));
}
