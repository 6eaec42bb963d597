/*
 * Fills and derives the payroll columns of an employee row, writing to the dataset's fields and
 * leaving the posting to the caller. CalculaContratoExperiencia sets the trial dates and hands
 * over to CalculaProrrogacao, which reads the trial's last day back from the row, so that date
 * must be set first. AplicaPadroes supplies the first period that both calculations subtract from
 * LimiteExperiencia.
 */
#include "entities/roles/FolhaFuncionario.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace FolhaFuncionario {

namespace {

Field &campo(DataSet &Linha, const char *Coluna) { return Linha.FieldByName(QLatin1String(Coluna)); }

// A date moved by a number of days (the field's value is a count of days).
Variant desloca(const Variant &Data, int Dias) { return ::DateTime(Data.toDateTime().date().value() + Dias); }

} // namespace

void AplicaPadroes(DataSet &Linha)
{
    static const std::pair<const char *, int> padroes[] = {
        {"ESTAGIARIO", 0},
        {"APRENDIZ", 0},
        {"CONTRIBUICAO_SINDICAL_ADMISSAO", 0},
        {"DIAS_PRIMEIRO_PERIODO", 30},
        {"PERIODICIDADE_EXAME", 6},
        {"POSSUI_ADICIONAL_PERICULOSIDAD", 0},
        {"POSSUI_ADICIONAL_INSALUBRIDADE", 0},
        {"PERCENTUAL_INSALUBRIDADE", 0},
        {"CONTRIBUI_PREVIDENCIA", 0},
        {"CONTRIBUI_MENSALIDADE", 0},
        {"UTILIZA_VALE_TRANSPORTE", 0},
        {"RECEBE_CESTA_BASICA", 0},
        {"RECEBE_ADIANTAMENTO_SALARIAL", 1},
        {"RECEBE_HORA_EXTRA", 1},
        {"CARTAO_PONTO_AUTOMATICO", 0},
        {"CONTRIBUI_CONFEDERATIVA", 1},
        {"UTILIZA_VALE_REFEICAO", 0},
        {"RECEBE_GRATIFICACAO_FUNCAO", 0},
        {"CONTRIBUI_SINDICAL", 1},
    };
    for (const auto &[coluna, valor] : padroes)
        campo(Linha, coluna).SetAsInteger(valor);
    campo(Linha, "TIPO_CONTA").SetAsString(QStringLiteral("S"));
}

void CalculaContratoExperiencia(DataSet &Linha)
{
    const Variant admissao = campo(Linha, "DATA_ADMISSAO").Value();
    if (admissao.isNull())
        return;
    const int primeiro = campo(Linha, "DIAS_PRIMEIRO_PERIODO").AsInteger();
    campo(Linha, "DATA_INICIO_EXPERIENCIA").SetValue(admissao);
    // The admission day itself counts, hence the minus one: admission on 1 March with 30 days ends
    // the trial on 30 March.
    campo(Linha, "DATA_FINAL_EXPERIENCIA").SetValue(desloca(admissao, primeiro - 1));
    // Null means nothing was typed; a stored 0 is a choice of no extension and is kept. With a
    // first period of 30 the default is 60.
    if (campo(Linha, "DIAS_PRORROGACAO").IsNull())
        campo(Linha, "DIAS_PRORROGACAO").SetAsInteger(LimiteExperiencia - primeiro);
    CalculaProrrogacao(Linha);
}

void CalculaProrrogacao(DataSet &Linha)
{
    Field &dias = campo(Linha, "DIAS_PRORROGACAO");
    const int primeiro = campo(Linha, "DIAS_PRIMEIRO_PERIODO").AsInteger();
    if (dias.AsInteger() > 0) {
        if (dias.AsInteger() + primeiro > LimiteExperiencia)
            dias.SetAsInteger(LimiteExperiencia - primeiro);
        const Variant fimExperiencia = campo(Linha, "DATA_FINAL_EXPERIENCIA").Value();
        if (!fimExperiencia.isNull()) {
            const Variant inicio = desloca(fimExperiencia, 1);
            campo(Linha, "DATA_INICIO_PRORROGACAO").SetValue(inicio);
            // Continuing the example, 60 days from 31 March end on 29 May, the 90th day since 1
            // March.
            campo(Linha, "DATA_FINAL_PRORROGACAO").SetValue(desloca(inicio, dias.AsInteger() - 1));
        }
    }
    // A separate test, not an else: with a first period of 90 or more the cut above leaves 0 or
    // less, and the dates just written must be emptied again.
    if (dias.AsInteger() <= 0) {
        dias.SetAsInteger(0);
        campo(Linha, "DATA_INICIO_PRORROGACAO").Clear();
        campo(Linha, "DATA_FINAL_PRORROGACAO").Clear();
    }
}

void PreencheExame(DataSet &Linha, const Variant &AdmissaoAnterior)
{
    const Variant admissao = campo(Linha, "DATA_ADMISSAO").Value();
    Field &exame = campo(Linha, "DATA_ULTIMO_EXAME");
    if (!exame.IsNull() || admissao.isNull())
        return;
    // With an unchanged admission date an empty exam stays empty; a null previous date counts as a
    // change.
    if (!AdmissaoAnterior.isNull() && AdmissaoAnterior.toDateTime().value() == admissao.toDateTime().value())
        return;
    exame.SetValue(admissao);
}

} // namespace FolhaFuncionario
