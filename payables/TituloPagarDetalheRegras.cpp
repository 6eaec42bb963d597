/*
 * Holds the rules of the payable's detail record: checking and filling lookups, computing amounts,
 * and re-reading what the database stores. Most functions take the open record, run a statement
 * with values from its fields and write the answer back into it or return a state for the caller
 * to act on. Fine, interest and discount fields are tied together, and the Aplica functions keep
 * rival fields from both being filled. ValorLiquido works on a plain copy of the amounts, so it
 * needs neither the database nor the record.
 */
#include "payables/TituloPagarDetalheRegras.h"

#include "foundation/U_KAVRO.h"
#include "payables/RegrasPagar_p.h"
#include "payables/TituloPagarDetalheSQL.h"
#include "payables/TituloPagarSQL.h"
#include "platform/db/Query.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

using RegrasPagar::abre;
using RegrasPagar::Binds;
using RegrasPagar::campo;
using RegrasPagar::valor;

// Null reads as zero, so the rules below treat an unset amount and a typed 0 alike.
double numero(const DataSet &T, const char *nome)
{
    const Field &f = campo(T, nome);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// Null becomes an invalid date, which ValorLiquido tests with isValid before comparing.
QDate data(const DataSet &T, const char *nome)
{
    const Field &f = campo(T, nome);
    return f.IsNull() ? QDate() : f.AsDateTime().toQDate();
}

// The Aplica functions check this before writing, so calling them while the record is only being
// browsed changes nothing.
bool editando(const DataSet &T) { return T.State() == DataSetState::Edit || T.State() == DataSetState::Insert; }

// Same form as UPPER(TRIM(CURRENT_USER)) in the species filter below.
QString usuario() { return RetornaUsuario().trimmed().toUpper(); }

} // namespace

// --- Header ------------------------------------------------------------------------------

QString NormalizaNumeroTitulo(const QString &Numero)
{
    // Each character is replaced by exactly one, so the length never changes. Letters outside the
    // vowel table, such as Ç, stay: "AÇÃO~1" becomes "AÇAO.1".
    static const QString ponto = QStringLiteral("$@^`~ªº´");
    static const struct {
        const char16_t *acentos;
        char16_t letra;
    } vogais[] = {
        {u"ÀÁÂÃÄ", u'A'}, {u"ÈÉÊË", u'E'}, {u"ÌÍÎÏ", u'I'}, {u"ÒÓÔÕÖ", u'O'}, {u"ÙÚÛÜ", u'U'},
        {u"àáâãä", u'a'}, {u"èéêë", u'e'}, {u"ìíîï", u'i'}, {u"òóôõö", u'o'}, {u"ùúûü", u'u'},
    };
    QString r;
    r.reserve(Numero.size());
    for (const QChar c : Numero) {
        QChar novo = c;
        if (ponto.contains(c))
            novo = QLatin1Char('.');
        for (const auto &v : vogais)
            if (QStringView(v.acentos).contains(c))
                novo = QChar(v.letra);
        r += novo;
    }
    return r;
}

bool EmpresaPermitida(const Variant &Empresa)
{
    return valor(TituloPagarSQL::EmpresaPermitida, {{"empresa", Empresa}}).toDouble() > 0;
}

QString RazaoSocialEmpresa(const Variant &Empresa)
{
    return RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                             QStringLiteral("CODIGO_EMPRESA"), QString(), Empresa)
        .toString();
}

// Only the first row counts, even if the statement returns several.
std::optional<LocalCobranca> LocalCobrancaUsuario(const Variant &Empresa)
{
    const auto q = abre(TituloPagarDetalheSQL::LocalCobranca, {{"empresa", Empresa}, {"usuario", Variant(usuario())}});
    if (q->IsEmpty())
        return std::nullopt;
    return LocalCobranca{q->Fields(0).Value(), q->Fields(1).AsString()};
}

// The user's permission is part of the lookup filter, so a species the user may not use gives the
// same answer as a code that does not exist.
Variant DescricaoEspeciePermitida(const QString &Codigo)
{
    // The database user of the session, as the species per user hold it.
    const QString filtro = QStringLiteral(
        "EXISTS (SELECT 1 FROM KAVRO_FIN.ESPECIE_TITULO_USUARIO U WHERE U.ID_ESPECIE_TITULO = "
        "SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = UPPER(TRIM(CURRENT_USER)))");
    return RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_ESPECIE"), filtro, Variant(Codigo));
}

// The supplier's data is copied before its state is judged, so an inactive or blocked supplier
// still shows its name; only the returned state tells the caller to refuse it.
EstadoFornecedor PreencheFornecedor(DataSet &T)
{
    const auto q = abre(TituloPagarDetalheSQL::Fornecedor, {{"fornecedor", campo(T, "CODIGO_FORNECEDOR").Value()}});
    if (q->IsEmpty()) {
        campo(T, "RAZAO_SOCIAL_FORNECEDOR").Clear();
        return EstadoFornecedor::Inexistente;
    }
    campo(T, "RAZAO_SOCIAL_FORNECEDOR").SetValue(q->FieldByName(QStringLiteral("RAZAO_SOCIAL")).Value());
    campo(T, "CGC_FORNECEDOR").SetValue(q->FieldByName(QStringLiteral("CGC")).Value());
    campo(T, "TIPO_PESSOA_FORNECEDOR").SetValue(q->FieldByName(QStringLiteral("TIPO_PESSOA")).Value());
    const Field &entidade = q->FieldByName(QStringLiteral("ID_ENTIDADE"));
    // A supplier without an entity skips this check. An inactive entity is reported ahead of a
    // block, so a supplier with both comes back as EntidadeInativa.
    if (!entidade.IsNull() && RetornaEntidadeAtiva(entidade.AsFloat()) == 0)
        return EstadoFornecedor::EntidadeInativa;
    if (q->FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("B"))
        return EstadoFornecedor::Bloqueado;
    return EstadoFornecedor::Valido;
}

bool ContratoDoFornecedor(const DataSet &T)
{
    return valor(TituloPagarSQL::ContratoDoFornecedor, {{"contrato", campo(T, "ID_CONTRATO").Value()},
                                                        {"fornecedor", campo(T, "CODIGO_FORNECEDOR").Value()}})
               .toDouble() > 0;
}

// The favoured party is looked up together with the supplier, so a change of either field calls
// for a new run.
bool PreencheFavorecido(DataSet &T)
{
    const auto q = abre(TituloPagarDetalheSQL::Favorecido, {{"favorecido", campo(T, "CODIGO_FAVORECIDO").Value()},
                                                            {"fornecedor", campo(T, "CODIGO_FORNECEDOR").Value()}});
    if (q->IsEmpty()) {
        for (const char *c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            campo(T, c).Clear();
        return false;
    }
    const auto col = [&](const char *c) { return q->FieldByName(QString::fromLatin1(c)).AsString(); };
    // The hyphen is added even when one side is empty.
    const auto junta = [&](const char *a, const char *b) { return col(a) + QLatin1Char('-') + col(b); };
    campo(T, "RAZAO_FAVORECIDO").SetAsString(col("RAZAO_SOCIAL"));
    campo(T, "CGC_FAVORECIDO").SetAsString(col("CGC"));
    campo(T, "BANCO_FAV").SetAsString(junta("CODIGO_BANCO", "NOME"));
    campo(T, "CODIGO_AGENCIA_FAV").SetAsString(junta("AGENCIA", "DIGITO_AGENCIA"));
    campo(T, "CONTA_CORRENTE_FAV").SetAsString(junta("CONTA", "DIGITO_CONTA"));
    // The same bank data is kept a second time in separate parts: agency 1234 with digit 5 is
    // "1234-5" in CODIGO_AGENCIA_FAV, but 1234 and 5 in the _CCE fields.
    campo(T, "CODIGO_BANCO_FAVORECIDO_CCE").SetAsString(col("CODIGO_BANCO"));
    campo(T, "AGENCIA_FAVORECIDO_CCE").SetAsString(col("AGENCIA"));
    campo(T, "DIGITO_AGENCIA_CCE").SetAsString(col("DIGITO_AGENCIA"));
    campo(T, "CONTA_FAVORECIDO_CCE").SetAsString(col("CONTA"));
    campo(T, "DIGITO_CONTA_FAVORECIDO_CCE").SetAsString(col("DIGITO_CONTA"));
    campo(T, "TIPO_PESSOA_FAVORECIDO_CCE").SetAsString(col("TIPO_PESSOA_FAVORECIDO"));
    return true;
}

// Everything other than "J", an empty type included, is labelled CPF, whereas MascaraDocumento
// gives no mask unless the type is "J" or "F".
QString RotuloDocumento(const QString &TipoPessoa)
{
    return TipoPessoa == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
}

QString MascaraDocumento(const QString &TipoPessoa)
{
    if (TipoPessoa == QLatin1String("J"))
        return valor(TituloPagarDetalheSQL::MascaraCNPJ, {}).toString();
    if (TipoPessoa == QLatin1String("F"))
        return valor(TituloPagarDetalheSQL::MascaraCPF, {}).toString();
    return {};
}

// --- Amounts ------------------------------------------------------------------------------

DadosValorLiquido DadosValorLiquidoDe(const DataSet &T)
{
    // Unset amounts arrive as 0 and unset dates as invalid, and ValorLiquido reads both as "does
    // not apply". A filled DATA_BAIXA is what marks the title as settled.
    DadosValorLiquido d;
    d.Liquidado = !campo(T, "DATA_BAIXA").IsNull();
    d.Valor = numero(T, "VALOR");
    d.Abatimento = numero(T, "ABATIMENTO");
    d.Multa = numero(T, "MULTA");
    d.MoraDiaria = numero(T, "MORA_DIARIA");
    d.ValorJuros = numero(T, "VALOR_JUROS");
    d.Desconto = numero(T, "DESCONTO");
    d.DescontoDiario = numero(T, "DESCONTO_DIARIO");
    d.TaxaBoleto = numero(T, "TAXA_BOLETO");
    d.TipoDesconto = campo(T, "DESC_TIPO_DESCONTO").AsString();
    d.VencimentoOriginal = data(T, "DATA_VENCIMENTO_ORIGINAL");
    d.DataDesconto = data(T, "DATA_DESCONTO");
    return d;
}

// Example: value 1000, fine 20, daily interest 1.50, ten days late and a slip fee of 3 give 1000 +
// 20 + 15 + 3 = 1038.
double ValorLiquido(const DadosValorLiquido &D, const QDate &Hoje)
{
    // A settled title owes nothing, so not even the slip fee is added.
    if (D.Liquidado)
        return 0;
    const double base = D.Abatimento > 0 ? D.Valor - D.Abatimento : D.Valor;
    double multa = 0, mora = 0;
    if (D.VencimentoOriginal.isValid()) {
        // Due on a weekend and paid on the Monday after: not late.
        QDate r = D.VencimentoOriginal;
        // Due Saturday the 1st with today Monday the 3rd, r moves to the 3rd and neither fine nor
        // interest starts. The shift needs today to be a Monday: on Tuesday the 4th the count runs
        // from Saturday and gives three days.
        if (Hoje.dayOfWeek() == Qt::Monday && r.dayOfWeek() == Qt::Saturday)
            r = r.addDays(2);
        else if (Hoje.dayOfWeek() == Qt::Monday && r.dayOfWeek() == Qt::Sunday)
            r = r.addDays(1);
        if (Hoje > r && D.Multa > 0)
            multa = D.Multa;
        if (Hoje > r && D.MoraDiaria > 0)
            mora = double(r.daysTo(Hoje)) * D.MoraDiaria;
    }
    const double juros = D.ValorJuros > 0 ? D.ValorJuros : 0;
    const double bruto = base + multa + mora + juros;
    double desconto = 0;
    // The discount still holds on its last day. A percentage is taken on the full value, not on
    // the value after the rebate: 5 % of 1000 with a rebate of 100 is 50, not 45.
    if (D.DataDesconto.isValid() && D.DataDesconto >= Hoje && D.Desconto > 0)
        desconto = D.TipoDesconto == QLatin1String("%") ? D.Desconto / 100 * D.Valor : D.Desconto;
    double diario = 0;
    // Paid per day of advance: 2.00 a day, five days before the due date, gives 10. On the due
    // date itself it is zero.
    if (D.VencimentoOriginal.isValid() && D.VencimentoOriginal > Hoje && D.DescontoDiario > 0)
        diario = D.DescontoDiario * double(Hoje.daysTo(D.VencimentoOriginal));
    double liquido;
    // Without a rebate both discounts are subtracted. With one, the fixed discount displaces the
    // daily one: a gross of 900 with discounts of 50 and 10 gives 850, not 840.
    if (D.Abatimento <= 0)
        liquido = bruto - desconto - diario;
    else
        liquido = desconto <= 0 ? bruto - diario : bruto - desconto;
    return liquido + D.TaxaBoleto;
}

// 2 % on a value of 1500 sets the fine to 30. Without a percentage, a fine typed by hand is kept.
void AplicaPercentualMulta(DataSet &T)
{
    if (editando(T) && numero(T, "JUROS_MULTA") > 0)
        campo(T, "MULTA").SetAsFloat(numero(T, "JUROS_MULTA") * numero(T, "VALOR") / 100);
}

void AplicaPercentualMora(DataSet &T)
{
    if (!editando(T))
        return;
    if (numero(T, "JUROS_MORA") > 0)
        campo(T, "MORA_DIARIA").SetAsFloat(numero(T, "JUROS_MORA") * numero(T, "VALOR") / 100);
    // Daily interest and a fixed interest amount exclude each other. Here the daily one wins, in
    // AplicaValorJuros the fixed one, so the function called after an edit decides which field
    // survives. This test comes after the calculation above so that it sees the new daily amount.
    if (numero(T, "MORA_DIARIA") != 0 && numero(T, "VALOR_JUROS") != 0)
        campo(T, "VALOR_JUROS").SetAsFloat(0);
}

void AplicaValorJuros(DataSet &T)
{
    if (editando(T) && numero(T, "VALOR_JUROS") != 0 && numero(T, "MORA_DIARIA") != 0) {
        campo(T, "MORA_DIARIA").SetAsFloat(0);
        // The percentage has to go too; otherwise the next AplicaPercentualMora would work out
        // MORA_DIARIA again and wipe the interest amount.
        campo(T, "JUROS_MORA").SetAsFloat(0);
    }
}

// The result tells whether a fixed discount is present and is valid in every state of the record;
// only the clearing of the rival fields needs edit mode.
bool AplicaDesconto(DataSet &T)
{
    const bool desconto = numero(T, "DESCONTO") != 0;
    if (!editando(T))
        return desconto;
    if (desconto) {
        if (numero(T, "DESCONTO_DIARIO") != 0)
            campo(T, "DESCONTO_DIARIO").SetAsFloat(0);
    } else if (!campo(T, "DATA_DESCONTO").IsNull()) {
        // A limit date means nothing without a discount, so it is removed with it.
        campo(T, "DATA_DESCONTO").Clear();
    }
    return desconto;
}

// Counterpart of AplicaDesconto: here the daily discount wins, and the fixed one goes together
// with its date.
void AplicaDescontoDiario(DataSet &T)
{
    if (editando(T) && numero(T, "DESCONTO_DIARIO") > 0 && numero(T, "DESCONTO") > 0) {
        campo(T, "DESCONTO").SetAsFloat(0);
        campo(T, "DATA_DESCONTO").Clear();
    }
}

// The database computes this from the stored row, so edits not yet posted do not show in it,
// unlike in ValorLiquido.
double ValorAtualizadoArmazenado(const Variant &Chave)
{
    return valor(TituloPagarDetalheSQL::ValorAtualizado, {{"SEQUENCIAL_TITULO_PAGAR", Chave}}).toDouble();
}

double RetornaValorIndice(const Variant &Indice)
{
    // The server's date is used, with the time cut off, so a wrong clock on the workstation does
    // not change the rate.
    const Variant dia(DateTime::fromQDate(RetornaDataHoraServidor().toQDate()));
    return valor(TituloPagarDetalheSQL::ValorIndice, {{"indice", Indice}, {"dia", dia}}).toDouble();
}

QString RetornaCifraMoeda(const Variant &Indice)
{
    return valor(TituloPagarDetalheSQL::CifraIndice, {{"indice", Indice}}).toString();
}

// With VALOR 100 and an index value of 5, index 1 gives VALOR_TOTAL 500 and VALOR_TITULO 100; any
// other index swaps the two. VALOR_ATUALIZADO is 500 and VALOR_ABERTO 100 in both cases.
void AtualizaValoresConvertidos(DataSet &T, const QString &OrigemGrupo)
{
    // Opened first because it takes the record's present VALOR_CAMBIO, which is overwritten at the
    // end. Its HOJE bind receives the issue date, while RetornaValorIndice works with the server's
    // day.
    const auto cotacao = abre(TituloPagarDetalheSQL::Cotacao,
                              {{"ORIGEM", Variant(OrigemGrupo)},
                               {"VALOR_CAMBIO", campo(T, "VALOR_CAMBIO").Value()},
                               {"CODIGO_INDICE", campo(T, "CODIGO_INDICE").Value()},
                               {"HOJE", campo(T, "DATA_EMISSAO").Value()}});
    const double q = RetornaValorIndice(campo(T, "CODIGO_INDICE").Value());
    const double v = numero(T, "VALOR");
    // Index 1 holds the value as the title's own; any other converts it.
    if (campo(T, "CODIGO_INDICE").AsInteger() == 1) {
        campo(T, "VALOR_TOTAL").SetAsFloat(v * q);
        campo(T, "VALOR_TITULO").SetAsFloat(v);
    } else {
        campo(T, "VALOR_TOTAL").SetAsFloat(v);
        campo(T, "VALOR_TITULO").SetAsFloat(v * q);
    }
    campo(T, "VALOR_ATUALIZADO").SetAsFloat(v * q);
    campo(T, "VALOR_ABERTO").SetAsFloat(v);
    campo(T, "VALOR_CAMBIO").SetValue(cotacao->FieldByName(QStringLiteral("VALOR_CAMBIO")).Value());
    campo(T, "COTACAO_HOJE").SetValue(cotacao->FieldByName(QStringLiteral("COTACAO_HOJE")).Value());
}

// --- Closing and re-reading ----------------------------------------------------------------

int PrazoMinimoDescumprido(const DataSet &T, bool Pendente, bool Alterado)
{
    // Zero means the term is respected or does not apply; otherwise the result is the minimum that
    // was missed. With a minimum of 10 days and only 7 available, it returns 10.
    const Variant chave = campo(T, "SEQUENCIAL_TITULO_PAGAR").Value();
    const auto local = abre(TituloPagarDetalheSQL::PrazoVencimentoLocal,
                            {{"empresa_local", campo(T, "CODIGO_EMPRESA_LOCAL").Value()},
                             {"vencimento", campo(T, "DATA_VENCIMENTO").Value()},
                             {"emissao", campo(T, "DATA_EMISSAO").Value()}});
    int minimo = local->IsEmpty() ? 0 : local->Fields(0).AsInteger();
    const int dias = local->IsEmpty() ? 0 : local->Fields(1).AsInteger();
    if (!Pendente)
        return 0;
    const int empenho = valor(TituloPagarDetalheSQL::PrazoVencimentoEmpenho,
                              {{"empresa", campo(T, "CODIGO_EMPRESA").Value()}, {"chave", chave}})
                            .toInt();
    // A term from this statement replaces the location's, even when it is 0, which switches the
    // check off. A negative answer leaves the location's term in force.
    if (empenho >= 0)
        minimo = empenho;
    if (minimo <= 0 || dias >= minimo || Alterado)
        return 0;
    // Asked last, since it matters only once the term is known to be missed.
    if (valor(TituloPagarDetalheSQL::Conversao, {{"chave", chave}}).toInt() > 0)
        return 0;
    return minimo;
}

bool RecarregaTituloArmazenado(DataSet &T)
{
    // Every stored column the list reads, the note whole; the favoured
    // account and the exchange contract stay as the record has them.
    QStringList colunas;
    // Only columns the open record also has are requested, so a record with fewer fields can be
    // refreshed as well.
    for (const TituloPagarSQL::ColunaTitulo &c : TituloPagarSQL::ColunasTitulo()) {
        const QString nome = QString::fromLatin1(c.Coluna);
        if (nome != QLatin1String("ID_CONTA_CORRENTE_ENTIDADE") && nome != QLatin1String("ID_CONTRATO_CAMBIO") &&
            T.FindField(nome))
            colunas << QStringLiteral("T.") + nome;
    }
    const QString sql = QStringLiteral(R"(SELECT %1,
       E.CODIGO_ESPECIE,
       KAVRO_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, CAST(KAVRO.SYSDATE() AS date)) VALOR_LIQUIDO,
       KAVRO_FIN.PKG_TITULO_PAGAR__VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, CAST(KAVRO.SYSDATE() AS date)) VALOR_ATUALIZADO
  FROM KAVRO_FIN.TITULO_PAGAR T
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :chave)")
                            .arg(colunas.join(QStringLiteral(",\n       ")));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.ParamByName(QStringLiteral("chave")).SetValue(campo(T, "SEQUENCIAL_TITULO_PAGAR").Value());
    q.Open();
    // The title is no longer stored; the record is left as it was.
    if (q.IsEmpty())
        return false;
    // The statement also returns columns from outside the title table, such as CODIGO_ESPECIE, so
    // each one is checked against the record again before it is handed over.
    QList<QPair<QString, Variant>> valores;
    for (int i = 0; i < q.FieldCount(); ++i)
        if (T.FindField(q.Fields(i).FieldName()))
            valores.append({q.Fields(i).FieldName(), q.Fields(i).Value()});
    T.RefreshRecord(valores);
    return true;
}

// The two statements run in this order, and a failure in the first keeps the second from running.
// No transaction is opened here, so undoing both together is up to the caller.
void DesvinculaNotasTitulo(const Variant &Chave)
{
    for (const char *sql : {TituloPagarDetalheSQL::DesvinculaNotaTitulo, TituloPagarDetalheSQL::ExcluiVencimentosNota}) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(sql));
        q.ParamByName(QStringLiteral("chave")).SetValue(Chave);
        q.ExecSQL();
    }
}

// --- Showing -----------------------------------------------------------------------------

bool PedidoChequeEfetuado(const Variant &Chave)
{
    return valor(TituloPagarDetalheSQL::PedidoCheque, {{"chave", Chave}}).toInt() == 1;
}

// No row is kept apart from a stored 0: the first gives no value, the second gives false.
std::optional<bool> AlteraDistribuicaoUsuario()
{
    const auto q = abre(TituloPagarDetalheSQL::AlteraDistribuicao, {});
    if (q->IsEmpty())
        return std::nullopt;
    return q->Fields(0).AsInteger() != 0;
}

// recno says only whether the first column is filled, not what it holds. Without a row the result
// keeps its default values.
TituloMetodoC LeTituloMetodoC(const Variant &Chave)
{
    const auto q = abre(TituloPagarDetalheSQL::TituloMetodoC, {{"chave", Chave}});
    TituloMetodoC r;
    if (!q->IsEmpty()) {
        r.recno = !q->Fields(0).IsNull();
        r.situacao = q->Fields(1).AsString();
    }
    return r;
}

// existe is set only once a row was found, which lets the caller tell amounts of zero from a title
// without a summary.
ResumoMoedas LeResumoMoedas(const Variant &Chave)
{
    const auto q = abre(TituloPagarDetalheSQL::ResumoMoedas, {{"sequencial_titulo_pagar", Chave}});
    ResumoMoedas r;
    if (q->IsEmpty())
        return r;
    // Currency symbols are trimmed so that padding in the stored text does not get in the way of
    // comparing or showing them.
    const auto texto = [&q](const char *c) { return q->FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
    r.existe = true;
    r.moedaNacional = q->FieldByName(QStringLiteral("MOEDA_NACIONAL")).AsFloat();
    r.moedaEstrangeira1 = q->FieldByName(QStringLiteral("MOEDA_ESTRANGEIRA1")).AsFloat();
    r.nacional = texto("CIFRA");
    r.estrangeira1 = texto("CIFRA_ESTRANGEIRA1");
    r.pagamento1 = texto("CIFRA_INTERNACIONAL1");
    r.pagamento2 = texto("CIFRA_INTERNACIONAL2");
    r.contaInternacional = q->FieldByName(QStringLiteral("CONTA_MOEDA_INTERNACIONAL")).AsInteger();
    return r;
}
