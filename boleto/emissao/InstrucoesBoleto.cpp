/*
 * Builds the instruction text of a boleto in stages that share nothing but the title and the
 * values passed in. One stage fills an observation template, another appends fixed sentences to
 * the title's instruction list, and a last one cuts one of the two into the lines to store. The
 * document species is written both from the wallet's text and by some invoicing methods, so
 * whichever of those calls runs last decides it. The small number helpers give the amounts inside
 * the texts their format.
 */
#include "boleto/emissao/InstrucoesBoleto.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <functional>

namespace {

using Passo = std::function<QString(const QString &)>;

QString Troca(QString texto, const QString &marcador, const QString &valor)
{
    return texto.replace(marcador, valor);
}

// Numbers of the placeholders with no value (a query that failed) leave
// their step out.
Passo TrocaOpcional(const QString &marcador, const std::optional<QString> &valor)
{
    // Marker and value are captured by copy, so the step still works after the temporaries it was
    // built from are gone.
    return [marcador, valor](const QString &texto) {
        // Throwing, instead of inserting an empty text, keeps the marker visible in the result:
        // the loop that runs the steps drops this step only.
        if (!valor)
            throw Exception(QStringLiteral("sem valor para ") + marcador);
        return Troca(texto, marcador, *valor);
    };
}

} // namespace

QString DuasCasas(double Valor)
{
    return FormatFloat(QStringLiteral("###0.00"), Valor);
}

QString DuasCasasMilhar(double Valor)
{
    return FormatFloat(QStringLiteral("#,##0.00"), Valor);
}

// Each step works on the text returned by the one before it, so an inserted value that itself
// contains a later marker gets that marker replaced as well.
ObservacaoSubstituida SubstituiVariaveisObservacao(const QString &Observacao, const ValoresObservacao &v)
{
    ObservacaoSubstituida resultado;
    const bool sentencas = v.GerarObsPadraoVariaveis == 1;
    // The [&] steps refer to locals of this function, so the list must not outlive the call. A
    // step returns a new text and leaves its input alone, so a throw halfway through cannot leave
    // a partial replacement behind.
    const std::vector<Passo> passos{
        TrocaOpcional(QStringLiteral("<numero nota>"), v.NumeroNota),
        TrocaOpcional(QStringLiteral("<numero pedido>"), v.NumeroPedido),
        [&](const QString &t) {
            // The two codes go together: when one is missing, neither marker is replaced.
            if (!v.CodigoCliente || !v.CodigoAgente)
                throw Exception(QStringLiteral("sem cliente"));
            return Troca(Troca(t, QStringLiteral("<codigo cliente>"), *v.CodigoCliente), QStringLiteral("<codigo agente>"),
                         *v.CodigoAgente);
        },
        [&](const QString &t) {
            // Noted before the replacement, because afterwards the text no longer shows whether
            // the marker was there, least of all when it is replaced by nothing.
            if (t.contains(QStringLiteral("<valor abatimento>")))
                resultado.TinhaValorAbatimento = true;
            // A plain amount such as "12,50", unless sentences are switched on. Then 12.5 becomes
            // " Conceder Abatimento de R$12,50 sobre o Valor do Título", and the marker disappears
            // when the abatement is not positive or OpcaoValor is not 0.
            QString valor = DuasCasasMilhar(v.DescontoAbatimento);
            if (sentencas)
                valor = v.DescontoAbatimento <= 0 || v.OpcaoValor != 0
                            ? QString()
                            : QStringLiteral(" Conceder Abatimento de R$") + valor +
                                  QStringLiteral(" sobre o Valor do Título");
            return Troca(t, QStringLiteral("<valor abatimento>"), valor);
        },
        [&](const QString &t) { return Troca(t, QStringLiteral("<valor_multa>"), DuasCasas(v.ValorMulta)); },
        [&](const QString &t) {
            // Without sentences the field's text goes in as it is, even when empty. With them "5"
            // gives "Sujeito a Protesto após 5 dias do Vencimento", while an empty text or a
            // number up to 0 removes the marker. The empty test comes first so that StrToInt is
            // not given an empty text.
            QString valor = v.DiasProtesto;
            if (sentencas)
                valor = v.DiasProtesto.isEmpty() || StrToInt(v.DiasProtesto) <= 0
                            ? QString()
                            : QStringLiteral("Sujeito a Protesto após ") + v.DiasProtesto +
                                  QStringLiteral(" dias do Vencimento");
            return Troca(t, QStringLiteral("<dias protesto>"), valor);
        },
        [&](const QString &t) {
            return Troca(Troca(Troca(t, QStringLiteral("<valor multa>"), DuasCasas(v.ValorMulta)), QStringLiteral("<multa>"),
                               DuasCasas(v.Multa)),
                         QStringLiteral("<percentual multa>"), DuasCasas(v.Multa));
        },
        [&](const QString &t) {
            return Troca(Troca(t, QStringLiteral("<valor mora diaria>"), DuasCasas(v.MoraDiaria)),
                         QStringLiteral("<percentual mora diaria>"), DuasCasas(v.PercentualMoraDiaria));
        },
        [&](const QString &t) {
            return Troca(Troca(t, QStringLiteral("<valor desconto>"), DuasCasas(v.ValorDesconto)),
                         QStringLiteral("<percentual desconto>"), DuasCasas(v.Desconto));
        },
        [&](const QString &t) {
            return Troca(t, QStringLiteral("<data desconto>"),
                         v.DataDesconto.isZero() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.DataDesconto));
        },
        [&](const QString &t) {
            // An empty date removes the marker, whereas a text that makes StrToDate throw an
            // Exception leaves the marker standing.
            return Troca(t, QStringLiteral("<data protesto>"),
                         v.DataProtesto.isEmpty()
                             ? QString()
                             : FormatDateTime(QStringLiteral("dd/mm/yyyy"), StrToDate(v.DataProtesto)));
        },
    };
    QString texto = Observacao;
    for (const Passo &passo : passos) {
        try {
            texto = passo(texto);
        } catch (const Exception &) {
            // The text stays as it was before this step.
        }
    }
    resultado.Texto = texto;
    return resultado;
}

void AplicaEspecieBoleto(TbolTitulo &Titulo, const QString &EspecieBoleto)
{
    // The comparison is exact after trimming, so a lower-case "dm" changes nothing.
    const QString especie = EspecieBoleto.trimmed();
    if (especie == u"DM")
        Titulo.EspecieDocumento = edDuplicataMercantil;
    else if (especie == u"DMI")
        Titulo.EspecieDocumento = edDuplicataMercantialIndicacao;
}

// Lines are appended to whatever the title already holds, so a second call on the same title would
// repeat them.
void AdicionaInstrucoesMetodo(TbolTitulo &Titulo, const DadosMetodoFaturamento &d)
{
    QStringList &i = Titulo.Instrucoes;
    const bool direta = d.ImpressaoDireta;
    // A value updated to a date (OpcaoValor 2) is announced below as already including the fine,
    // so the fine line is left out then, except in the direct print.
    const bool cobraMulta = d.OpcaoValor != 2 || direta;
    const QString linhaMulta = QStringLiteral("Apos o vencimento cobrar ") + d.Multa + u'%';
    bool metodoE = false;
    // With another company, METODO_B falls into the else branch, where no sentence applies to it.
    if (d.Metodo == u"METODO_B" && d.EmpresaLocal == 1) {
        // The protest line that follows turns on 300.00, given in cents: a value of exactly 300.00
        // gets 20 days, 300.01 gets 5.
        i << QStringLiteral("  ");
        if (!direta)
            i << (d.Valor > Currency::fromCents(30000) ? QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO")
                                                        : QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"));
        i << QStringLiteral("  ") << QStringLiteral("C.N.P.J./CEDENTE - ") + d.CgcCedente << QStringLiteral("  ");
        if (!d.ObservacaoAdicionada)
            i << QStringLiteral("  ") << QStringLiteral("  ");
        i << u'(' + d.CodigoClienteRepresentante + QStringLiteral(") (NF: ") + d.NotaSaida + u')';
    } else {
        if (d.Metodo == u"METODO_E" && !d.ObservacaoAdicionada) {
            // Bank 453 is tested first, so its correspondent bank is not looked at. For the other
            // banks a correspondent "320" means no lines and an unchanged species.
            if (d.CodigoBanco == 453) {
                metodoE = true;
                Titulo.EspecieDocumento = edFatura;
                if (cobraMulta)
                    i << linhaMulta;
                i << QStringLiteral("Sujeito a protesto apos 05 dias do vencimento");
            } else if (d.BancoCorrespondente != u"320") {
                metodoE = true;
                Titulo.EspecieDocumento = edFatura;
                if (direta) {
                    i << linhaMulta << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento")
                      << QStringLiteral("***Ordem de pagamento nao quita o boleto***");
                } else if (d.CodigoBanco != 1) {
                    // Outside the direct print, bank 1 still gets the species set above but none
                    // of these lines.
                    if (cobraMulta)
                        i << linhaMulta;
                    i << QStringLiteral("***Ordem de pagamento nao quita o boleto***")
                      << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento");
                }
            }
        }
        if (!metodoE && d.Metodo == u"METODO_H" && d.CodigoBanco == 107) {
            Titulo.EspecieDocumento = edFatura;
            // The amount is the factor times the title's value: 0.01 on 250.00 prints R$2,50.
            if (cobraMulta)
                i << QStringLiteral("Após o vencimento cobrar R$") + DuasCasasMilhar(d.MultaNumero * d.Valor.toDouble()) +
                         QStringLiteral(" diários, referentes a mora.");
            i << QStringLiteral("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
        }
    }
    if (d.OpcaoValor == 2 && !direta)
        i << QStringLiteral("ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.")
          << QStringLiteral("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");
}

LinhasInstrucao LinhasInstrucaoArmazenadas(const QString &Observacao, const QStringList &Instrucoes)
{
    LinhasInstrucao linhas;
    // An observation that is not blank wins outright: even if it has no "." and yields eight empty
    // lines, the instructions are not used instead.
    if (!Observacao.trimmed().isEmpty()) {
        QString texto = Observacao;
        // Line breaks are removed without putting a space in their place, so a sentence running
        // over two lines is stored as one.
        texto.remove(u'\r').remove(u'\n');
        for (QString &linha : linhas) {
            const qsizetype ponto = texto.indexOf(u'.');
            if (ponto < 0)
                break;
            // Trimming comes before the cut, so leading spaces do not use up the 70 characters.
            // "Pagar no banco. Sem desconto" fills the first line with "Pagar no banco." and
            // leaves the other seven empty.
            linha = texto.left(ponto + 1).trimmed().left(70);
            texto.remove(0, ponto + 1);
        }
        return linhas;
    }
    for (qsizetype n = 0; n < qsizetype(linhas.size()) && n < Instrucoes.size(); ++n)
        linhas[std::size_t(n)] = Instrucoes[n].left(70);
    return linhas;
}
