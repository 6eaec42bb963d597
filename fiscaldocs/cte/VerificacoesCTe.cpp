/*
 * Checks a CT-e's vehicle and ICMS data before it is sent, and recognises a paused authority
 * service from the text of its reply. The data check runs two queries by the CT-e's id, first the
 * vehicles and then the tags, and passes its findings through one collector that writes the log
 * lines and remembers whether any was an error. The reply check works on text alone and touches no
 * database.
 */
#include "fiscaldocs/cte/VerificacoesCTe.h"

#include "fiscaldocs/cte/TX2CTeSQL.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "platform/db/Query.h"

#include <memory>

namespace {

const QString ListaUF = QStringLiteral("SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO");

// Returns the query already open and owned by the caller, so the fields can be read at once; a
// failing Open raises to the caller.
std::unique_ptr<Query> Consulta(const char *sql, int idCte)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL->SetText(QString::fromUtf8(sql));
    q->ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
    // Not each statement has this parameter, so it is looked up with a null test and bound before
    // Open.
    if (Param *p = q->FindParam(QStringLiteral("hashCSRT")))
        p->SetAsString(QString());
    q->Open();
    return q;
}

// The findings of one CT-e: the first preceded by an empty red line.
class Achados
{
public:
    Achados(const QString &numero, const LogCTe &log) : prefixo_(QStringLiteral("ERRO TAG CTe ") + numero), log_(log) {}

    void erro(const QString &texto)
    {
        // Tested before the flag is cleared below, so the empty line is written once however many
        // errors follow.
        if (valido_)
            log_(QString(), CorLogFalha);
        log_(prefixo_ + texto, CorLogFalha);
        valido_ = false;
    }
    bool valido() const { return valido_; }

private:
    QString prefixo_;
    // Held by reference: the log must outlive this object.
    const LogCTe &log_;
    bool valido_ = true;
};

bool Vazio(const Query &q, const char *campo)
{
    const Field &f = q.FieldByName(QString::fromLatin1(campo));
    // Text made only of spaces counts as empty, as null does.
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

} // namespace

bool ufValida(const QString &uf)
{
    if (uf.isEmpty())
        return true;
    // Codes start at even offsets: "MG" is found at 2 and passes, while "GR" is found at 3, across
    // "MG" and "RJ", and fails.
    const qsizetype posicao = ListaUF.indexOf(uf.toUpper());
    return posicao >= 0 && posicao % 2 == 0;
}

QString servicoParalisado(const QString &resposta)
{
    if (!resposta.toUpper().contains(QStringLiteral("PARALISADO")))
        return {};
    // Tested first, so a reply holding both numbers is reported as momentary.
    if (resposta.contains(QStringLiteral("108")))
        return QStringLiteral("SEFAZ: Serviço paralizado Momentaneamente");
    if (resposta.contains(QStringLiteral("109")))
        return QStringLiteral("SEFAZ: Serviço paralizado sem Previsão");
    return {};
}

bool validarDadosCTe(const QString &numero, int idCte, const LogCTe &log)
{
    Achados achados(numero, log);
    auto veiculos = Consulta(TX2CTeSQL::TagsCTeVeiculos, idCte);
    // Goes straight to the log and not through the collector, so the result stays true.
    if (veiculos->IsEmpty())
        log(QStringLiteral("ERRO CTE: ") + numero + QStringLiteral(". É necessário informar um veículo."), CorLogPasso);
    for (veiculos->First(); !veiculos->Eof(); veiculos->Next()) {
        const QString placa = veiculos->FieldByName(QStringLiteral("placa_334")).AsString();
        const Field &capacidade = veiculos->FieldByName(QStringLiteral("capKG_336"));
        // Counts characters of the text, not the value: null becomes "0" and passes, "1000000" has
        // 7 and is an error.
        if ((capacidade.IsNull() ? QStringLiteral("0") : capacidade.AsString()).size() > 6)
            achados.erro(QStringLiteral(".O campo Capacidade (KG) do Veículo ") + placa + QStringLiteral(" ultrapassou 6 caracteres."));
        if (!ufValida(veiculos->FieldByName(QStringLiteral("uf_342")).AsString()))
            achados.erro(QStringLiteral(".O campo UF Placa do Veículo ") + placa + QStringLiteral(" está incorreto."));
        if (!ufValida(veiculos->FieldByName(QStringLiteral("UF_349")).AsString()))
            achados.erro(QStringLiteral(".O campo UF do Proprietário do Veículo ") + placa + QStringLiteral(" está incorreto."));
    }

    const QString base = QStringLiteral(".O campo Base de Cálculo ICMS deverá ser preenchido.");
    const QString aliquota = QStringLiteral(".O campo Alíquota ICMS deverá ser preenchido.");
    const QString valor = QStringLiteral(".O campo Valor Imposto ICMS deverá ser preenchido.");
    const QString reducao = QStringLiteral(".O campo Alíquota Redução ICMS deverá ser preenchido.");
    auto tags = Consulta(TX2CTeSQL::TagsCTe, idCte);
    if (!tags->IsEmpty()) {
        const Query &q = *tags;
        const auto confere = [&](const char *campo, const QString &texto) {
            if (Vazio(q, campo))
                achados.erro(texto);
        };
        if (!Vazio(q, "cst_609")) {
            confere("vBC_610", base);
            confere("pICMS_611", aliquota);
            confere("vICMS_612", valor);
        }
        if (!Vazio(q, "cst_613")) {
            // Here "0.00" is as bad as a blank; the fields checked through confere may hold a
            // zero.
            if (Vazio(q, "pRedBC_614") || q.FieldByName(QStringLiteral("pRedBC_614")).AsString() == QStringLiteral("0.00"))
                achados.erro(reducao);
            confere("vBC_615", base);
            confere("pICMS_616", aliquota);
            confere("vICMS_617", valor);
        }
        if (!Vazio(q, "cst_619")) {
            confere("vBCSTRet_620", base);
            confere("vICMSSTRet_621", valor);
            confere("pICMSSTRet_622", aliquota);
        }
    }
    return achados.valido();
}
