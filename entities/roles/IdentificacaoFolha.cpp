/*
 * Binds the code fields of a payroll record to their look-ups. A constant table gives each column
 * its search SQL and, where it has one, the source of its description; CampoPesquisa turns a table
 * row into an edit with a search button. Picking from the dialog and leaving the edit both end in
 * PreencheDescricao, which reads the code back from the record and writes the description beside
 * it. DerivaChaves later turns the codes into ID columns, so it has to run once the codes are
 * final and before the record is saved. No state is kept here: every function works on the DataSet
 * or values it is handed.
 */
#include "entities/roles/IdentificacaoFolha.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBControls.h"

#include <cstring>

namespace IdentificacaoFolha {

namespace {

// One look-up per field: column, caption, description, dialog, result and search
// columns, and where the exit reads the description.
const PesquisaFolha Pesquisas[] = {
    {"ID_TIPO_FOLHA", "Tipo Folha", "DESCRICAO_TIPO_FOLHA",
     R"(SELECT DESCRICAO "Descrição", ID_TIPO_FOLHA "Código" FROM KAVRO_RH.TIPO_FOLHA)", 2, 1,
     "KAVRO_RH.TIPO_FOLHA", "DESCRICAO", "ID_TIPO_FOLHA"},
    {"ID_SINDICATO", "Sindicato", "NOME_SINDICATO",
     R"(SELECT NOME "Nome", ID_SINDICATO "Código" FROM KAVRO_RH.SINDICATO)", 2, 1,
     "KAVRO_RH.SINDICATO", "NOME", "ID_SINDICATO"},
    {"ID_TIPO_FUNCIONARIO", "Tipo", "DESCRICAO_TIPO_FUNCIONARIO",
     R"(SELECT DESCRICAO "Descrição", ID_TIPO_FUNCIONARIO "Código" FROM KAVRO_RH.TIPO_FUNCIONARIO)", 2, 1,
     "KAVRO_RH.TIPO_FUNCIONARIO", "DESCRICAO", "ID_TIPO_FUNCIONARIO"},
    {"ID_CARGO", "Cargo", "DESCRICAO_CARGO",
     R"(SELECT DESCRICAO "Descrição", ID_CARGO "Código" FROM KAVRO_RH.CARGO)", 2, 1,
     "KAVRO_RH.CARGO", "DESCRICAO", "ID_CARGO"},
    {"ID_HORARIO_TRABALHO", "Horário", "DESCRICAO_HORARIO_TRABALHO",
     R"(SELECT DESCRICAO "Descrição", ID_HORARIO_TRABALHO "Código" FROM KAVRO_RH.HORARIO_TRABALHO)", 2, 1,
     "KAVRO_RH.HORARIO_TRABALHO", "DESCRICAO", "ID_HORARIO_TRABALHO"},
    {"CODIGO_GRAU_INSTRUCAO", "Grau Instrução", "DESCRICAO_GRAU_INSTRUCAO",
     R"(SELECT DESCRICAO "Descrição", CODIGO_GRAU_INSTRUCAO "Código" FROM KAVRO_RH.GRAU_INSTRUCAO)", 2, 1,
     "KAVRO_RH.GRAU_INSTRUCAO", "DESCRICAO", "CODIGO_GRAU_INSTRUCAO"},
    {"ID_TIPO_PAGAMENTO", "Tipo Pagamento", "DESCRICAO_TIPO_PAGAMENTO",
     R"(SELECT DESCRICAO "Descrição", ID_TIPO_PAGAMENTO "Código" FROM KAVRO_RH.TIPO_PAGAMENTO)", 2, 1,
     "KAVRO_RH.TIPO_PAGAMENTO", "DESCRICAO", "ID_TIPO_PAGAMENTO"},
    {"CODIGO_BANCO", "Banco", "NOME_BANCO",
     R"(SELECT NOME "Nome", CODIGO_BANCO "Código" FROM KAVRO_FIN.BANCO)", 2, 1,
     "KAVRO_FIN.BANCO", "NOME", "CODIGO_BANCO"},
    {"CODIGO_VINCULO_EMPREGATICIO", "Vínculo", "DESCRICAO_VINCULO_EMPREGATICIO",
     R"(SELECT DESCRICAO "Nome", CODIGO_VINCULO_EMPREGATICIO "Código" FROM KAVRO_RH.VINCULO_EMPREGATICIO)", 2, 1,
     "KAVRO_RH.VINCULO_EMPREGATICIO", "DESCRICAO", "CODIGO_VINCULO_EMPREGATICIO"},
    {"ID_JORNADA_TRABALHO", "Jornada", "DESCRICAO_JORNADA_TRABALHO",
     R"(SELECT DESCRICAO "Descrição", ID_JORNADA_TRABALHO "Código" FROM KAVRO_RH.JORNADA_TRABALHO)", 2, 1,
     "KAVRO_RH.JORNADA_TRABALHO", "DESCRICAO", "ID_JORNADA_TRABALHO"},
    {"CODIGO_FPAS", "FPAS", "DESCRICAO_FPAS",
     R"(SELECT CODIGO_FPAS "Código", DESCRICAO "Descrição" FROM KAVRO_RH.FPAS ORDER BY CODIGO_FPAS)", 1, 0,
     "KAVRO_RH.FPAS", "DESCRICAO", "CODIGO_FPAS", true},
    {"CODIGO_OCORRENCIA_SEFIP", "Ocorrência SEFIP", "DESCRICAO_OCORRENCIA_SEFIP",
     R"(SELECT CODIGO_OCORRENCIA_SEFIP "Código", DESCRICAO "Descrição" FROM KAVRO_RH.OCORRENCIA_SEFIP)", 1, 2,
     "KAVRO_RH.OCORRENCIA_SEFIP", "DESCRICAO", "CODIGO_OCORRENCIA_SEFIP"},
    {"ID_CATEGORIA_TRABALHADOR", "Categoria Trabalhador", "DESCRICAO_CATEGORIA",
     R"(SELECT DESCRICAO "Descrição", CODIGO_CATEGORIA_TRABALHADOR "Código", ID_CATEGORIA_TRABALHADOR "Chave" FROM KAVRO_RH.CATEGORIA_TRABALHADOR)",
     3, 1, "KAVRO_RH.CATEGORIA_TRABALHADOR", "DESCRICAO", "ID_CATEGORIA_TRABALHADOR"},
    {"ID_PLANO_SAUDE", "Plano Saúde", "DESCRICAO_PLANO_SAUDE",
     R"(SELECT DESCRICAO "Descrição", ID_PLANO_SAUDE "Código" FROM KAVRO_RH.PLANO_SAUDE)", 2, 1,
     "KAVRO_RH.PLANO_SAUDE", "DESCRICAO", "ID_PLANO_SAUDE"},
    {"CODIGO_NACIONALIDADE", "Nacionalidade", "DESCRICAO_NACIONALIDADE",
     R"(SELECT DESCRICAO "Descrição", CODIGO_NACIONALIDADE "Código" FROM KAVRO_RH.NACIONALIDADE)", 2, 1,
     "KAVRO_RH.NACIONALIDADE", "DESCRICAO", "CODIGO_NACIONALIDADE"},
    {"CODIGO_NACIONALIDADE_MAE", "Nacionalidade", "DESCRICAO_NACIONALIDADE_MAE",
     R"(SELECT DESCRICAO "Descrição", CODIGO_NACIONALIDADE "Código" FROM KAVRO_RH.NACIONALIDADE)", 2, 1,
     "KAVRO_RH.NACIONALIDADE", "DESCRICAO", "CODIGO_NACIONALIDADE"},
    {"CODIGO_NACIONALIDADE_PAI", "Nacionalidade", "DESCRICAO_NACIONALIDADE_PAI",
     R"(SELECT DESCRICAO "Descrição", CODIGO_NACIONALIDADE "Código" FROM KAVRO_RH.NACIONALIDADE)", 2, 1,
     "KAVRO_RH.NACIONALIDADE", "DESCRICAO", "CODIGO_NACIONALIDADE"},
    {"CODIGO_ESTADO_CIVIL", "Estado Civil", "DESCRICAO_ESTADO_CIVIL",
     R"(SELECT DESCRICAO "Descrição", CODIGO_ESTADO_CIVIL "Código" FROM KAVRO_RH.ESTADO_CIVIL)", 2, 1,
     "KAVRO_RH.ESTADO_CIVIL", "DESCRICAO", "CODIGO_ESTADO_CIVIL", true},
    {"CODIGO_COR_RACA", "Raça", "DESCRICAO_COR_RACA",
     R"(SELECT DESCRICAO "Descrição", CODIGO_COR_RACA "Código" FROM KAVRO_RH.COR_RACA)", 2, 1,
     "KAVRO_RH.COR_RACA", "DESCRICAO", "CODIGO_COR_RACA"},
    {"UF", "UF", "NOME_ESTADO", R"(SELECT UF "UF", NOME "Nome" FROM KAVRO_MAT.ESTADO)", 1, 2,
     "KAVRO_MAT.ESTADO", "NOME", "UF", true},
    {"CODIGO_BANCO_FGTS", "Banco", "NOME_BANCO_FGTS",
     R"(SELECT NOME "Nome", CODIGO_BANCO "Código" FROM KAVRO_FIN.BANCO)", 2, 1,
     "KAVRO_FIN.BANCO", "NOME", "CODIGO_BANCO", true},
    {"CODIGO_EMPRESA", "Empresa", "RAZAO_SOCIAL_EMPRESA",
     R"(SELECT RAZAO_SOCIAL "Razão Social", CODIGO_EMPRESA "Código" FROM KAVRO_FIS.EMPRESA)", 2, 0,
     "KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA"},
    {"CODIGO_FUNCAO", "Código Função", "DESCRICAO_FUNCAO",
     R"(SELECT DESCRICAO "Descrição", CODIGO_FUNCAO "Código" FROM KAVRO_RH.FUNCAO)", 2, 1,
     "KAVRO_RH.FUNCAO", "DESCRICAO", "CODIGO_FUNCAO"},
    {"ID_SEGURADORA", "Seguradora", "NOME_SEGURADORA",
     R"(SELECT ID_SEGURADORA "Código", NOME "Nome" FROM KAVRO_FIS.SEGURADORA)", 1, 2,
     "KAVRO_FIS.SEGURADORA", "NOME", "ID_SEGURADORA", true},
    {"UF_NASCIMENTO", "UF Nascimento", nullptr, R"(SELECT NOME "Nome", UF "U.F." FROM KAVRO_MAT.ESTADO)", 2, 1},
    {"UF_EMISSAO_RG", "UF Emissão", nullptr, R"(SELECT NOME "Nome", UF "U.F." FROM KAVRO_MAT.ESTADO)", 2, 1},
    {"UF_EMISSAO_CARTEIRA", "UF Emissão", nullptr, R"(SELECT NOME "Nome", UF "U.F." FROM KAVRO_MAT.ESTADO)", 2, 1},
    {"ID_CAGED_ADMISSAO", "Caged", "DESCRICAO_CAGEDA",
     R"(SELECT CODIGO_CAGED "Código", DESCRICAO "Descrição" FROM KAVRO_RH.CAGED)", 1, 2,
     "KAVRO_RH.CAGED", "DESCRICAO", "ID_CAGED"},
};

bool editando(const DataSet &q)
{
    return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert;
}

// Latin-1 is enough for the names passed here, which are plain ASCII column names. Captions and
// SQL contain accents and go through fromUtf8 instead.
Field &campo(DataSet &Linha, const char *Coluna)
{
    return Linha.FieldByName(QLatin1String(Coluna));
}

// Finds the row of Tabela where Chave equals Valor and gives back its Coluna. The result column
// comes before the key column, an order that is easy to swap because both are plain strings.
Variant valorDoRegistro(const char *Tabela, const char *Coluna, const char *Chave, const Variant &Valor)
{
    return RetornaValorCampo(QLatin1String(Tabela), QLatin1String(Coluna), QLatin1String(Chave), QString(), Valor);
}

} // namespace

// The match is exact and case-sensitive. The reference points into the static table, so it stays
// valid for the whole run, which the handlers set up by CampoPesquisa depend on. A column without
// a row throws instead of returning a default.
const PesquisaFolha &Pesquisa(const char *Coluna)
{
    for (const PesquisaFolha &p : Pesquisas)
        if (std::strcmp(p.Coluna, Coluna) == 0)
            return p;
    throw Exception(QStringLiteral("Pesquisa da folha sem cadastro: %1").arg(QLatin1String(Coluna)));
}

void PreencheDescricao(DataSet &Linha, const PesquisaFolha &P)
{
    // The birth and document UF rows have no description column, so there is nothing to fill. A
    // record that is only being browsed is left alone too, so tabbing through its fields changes
    // nothing.
    if (!P.Descricao || !editando(Linha))
        return;
    const Variant codigo = campo(Linha, P.Coluna).Value();
    // A code of blanks counts as no code. Rows ending in true, such as UF, then drop the old
    // description. The return also skips the CBO step below, so emptying ID_CARGO leaves
    // NUMERO_CBO as it was.
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) {
        if (P.LimpaSemCodigo)
            campo(Linha, P.Descricao).Clear();
        return;
    }
    campo(Linha, P.Descricao).SetValue(valorDoRegistro(P.Tabela, P.ColunaDescricao, P.ColunaChave, codigo));
    // A job also brings its CBO number, read from the same KAVRO_RH.CARGO row as the description.
    // strcmp compares the text, as comparing the pointers would not be reliable.
    if (std::strcmp(P.Coluna, "ID_CARGO") == 0)
        campo(Linha, "NUMERO_CBO").SetValue(valorDoRegistro(P.Tabela, "NUMERO_CBO", P.ColunaChave, codigo));
}

// The CAGED dialog returns the visible CODIGO_CAGED while the record stores ID_CAGED, so the pick
// is translated here. ID_CATEGORIA_TRABALHADOR needs no such step, because its SQL carries the key
// as a third column and the dialog returns that one. Values typed into the edit do not pass
// through here.
Variant ValorEscolhido(const PesquisaFolha &P, const Variant &Escolhido)
{
    if (std::strcmp(P.Coluna, "ID_CAGED_ADMISSAO") == 0)
        return valorDoRegistro("KAVRO_RH.CAGED", "ID_CAGED", "CODIGO_CAGED", Escolhido);
    return Escolhido;
}

// Both handlers keep P by reference, so it must outlive the edit; rows obtained from Pesquisa do.
// Linha is called when an event fires, not while building, so the handlers act on the data set
// current at that moment, and it must not return null then. Depois is optional and runs after the
// record has been updated.
DBEdit *CampoPesquisa(Panel *Pai, const PesquisaFolha &P, std::function<DataSet *()> Linha, std::function<void()> Depois)
{
    const QString coluna = QLatin1String(P.Coluna);
    DBEdit *edit = nullptr;
    if (P.Descricao) {
        edit = Construtores::Codigo(Pai, QStringLiteral("DBEdit_") + coluna, QString::fromUtf8(P.Rotulo), coluna,
                                    QLatin1String(P.Descricao));
    } else {
        // Without a description the edit is built by hand: narrow, upper case for state
        // abbreviations, and added to the panel as its own row.
        edit = new DBEdit(Pai, QStringLiteral("DBEdit_") + coluna, nullptr, coluna);
        edit->setMaximumWidth(60);
        edit->SetCharCase(EditCharCase::UpperCase);
        Pai->AddRow(QString::fromUtf8(P.Rotulo), Construtores::Linha(Pai, {edit}));
    }
    SpeedButton *botao = Construtores::BotaoDePesquisa(edit);
    botao->OnClick = [&P, Linha, Depois](QObject *) {
        // A Busca of 0 turns word search off, and column 1 is passed in its place. ID_CARGO opens
        // with 2, 1, 1 and pgWordSearch; CODIGO_EMPRESA, whose Busca is 0, opens with 2, 1, 1 and
        // pgSingle.
        const Variant v = TF_PesquisaGlobal2->Open(QString::fromUtf8(P.Sql), P.Resultado, P.Busca > 0 ? P.Busca : 1, 1,
                                                   P.Busca > 0 ? pgWordSearch : pgSingle);
        // Nothing was chosen, so the record is not even put into edit mode and Depois does not
        // run.
        if (v.isNull())
            return;
        DataSet &q = *Linha();
        // Has to come before PreencheDescricao, which ignores a record that is not being edited.
        if (!editando(q))
            q.Edit();
        // The code is stored first because PreencheDescricao reads it from the column, not from
        // the dialog's value.
        campo(q, P.Coluna).SetValue(ValorEscolhido(P, v));
        PreencheDescricao(q, P);
        if (Depois)
            Depois();
    };
    // Unlike the button, leaving the field never starts an edit. Depois still runs when the record
    // is only being browsed.
    edit->OnExit = [&P, Linha, Depois](QObject *) {
        PreencheDescricao(*Linha(), P);
        if (Depois)
            Depois();
    };
    return edit;
}

FpasEmpresa LeFpasEmpresa(const Variant &Empresa)
{
    Query q(QStringLiteral("Data_Base"));
    // The outer join keeps the parameter row of a company that has no FPAS set. The caller then
    // sees Parametro true with a null Codigo, which differs from a company without any parameter
    // row.
    q.SQL.SetText(QStringLiteral("SELECT /*PRG #4375*/ F.CODIGO_FPAS, F.DESCRICAO, P.PERMITE_PERSONALIZAR_FPAS\n"
                                 "  FROM KAVRO_RH.PARAMETRO_FOLHA P\n"
                                 "  LEFT JOIN KAVRO_RH.FPAS F ON F.ID_FPAS = P.ID_FPAS\n"
                                 " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    // A null company is searched as 0, so the comparison still has a value to work with.
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Empresa.isNull() ? Variant(0) : Empresa);
    q.Open();
    FpasEmpresa f;
    if (q.IsEmpty())
        return f;
    f.Parametro = true;
    f.Personaliza = q.FieldByName(QStringLiteral("PERMITE_PERSONALIZAR_FPAS")).AsInteger() != 0;
    f.Codigo = q.FieldByName(QStringLiteral("CODIGO_FPAS")).Value();
    f.Descricao = q.FieldByName(QStringLiteral("DESCRICAO")).Value();
    return f;
}

// Overwrites both columns even when Fpas holds nulls, and does not check the edit state, so the
// caller must have the record open for editing. ID_FPAS is left to DerivaChaves, which works it
// out from CODIGO_FPAS.
void CopiaFpas(DataSet &Linha, const FpasEmpresa &Fpas)
{
    campo(Linha, "CODIGO_FPAS").SetValue(Fpas.Codigo);
    campo(Linha, "DESCRICAO_FPAS").SetValue(Fpas.Descricao);
}

void DerivaChaves(DataSet &Linha)
{
    // Handled apart from the table below because an unknown SEFIP code must stop the save, while
    // the other codes simply store whatever the look-up returns.
    Field &sefip = campo(Linha, "ID_OCORRENCIA_SEFIP");
    const QString codigoSefip = campo(Linha, "CODIGO_OCORRENCIA_SEFIP").AsString();
    if (codigoSefip.isEmpty()) {
        sefip.Clear();
    } else {
        // Read as text: a code without a register row is an empty number,
        // which stops the save with the conversion's message.
        const Variant id = RetornaValorCampo(QStringLiteral("KAVRO_RH.OCORRENCIA_SEFIP"), QStringLiteral("ID_OCORRENCIA_SEFIP"),
                                             QStringLiteral("CODIGO_OCORRENCIA_SEFIP"), QString(), codigoSefip);
        sefip.SetAsFloat(StrToFloat(id.isNull() ? QString() : id.toString()));
    }
    // Coluna and Codigo belong to the record, the other names to the register table. For the
    // father's nationality, the code in CODIGO_NACIONALIDADE_PAI is searched in
    // CODIGO_NACIONALIDADE of KAVRO_RH.NACIONALIDADE, and the ID_NACIONALIDADE found goes into
    // ID_NACIONALIDADE_PAI.
    struct Chave
    {
        const char *Coluna;
        const char *Tabela;
        const char *ColunaChave;
        const char *ColunaCodigo;
        const char *Codigo;
    };
    static const Chave chaves[] = {
        {"ID_FPAS", "KAVRO_RH.FPAS", "ID_FPAS", "CODIGO_FPAS", "CODIGO_FPAS"},
        {"ID_ESTADO_CIVIL", "KAVRO_RH.ESTADO_CIVIL", "ID_ESTADO_CIVIL", "CODIGO_ESTADO_CIVIL", "CODIGO_ESTADO_CIVIL"},
        {"ID_NACIONALIDADE", "KAVRO_RH.NACIONALIDADE", "ID_NACIONALIDADE", "CODIGO_NACIONALIDADE", "CODIGO_NACIONALIDADE"},
        {"ID_NACIONALIDADE_PAI", "KAVRO_RH.NACIONALIDADE", "ID_NACIONALIDADE", "CODIGO_NACIONALIDADE",
         "CODIGO_NACIONALIDADE_PAI"},
        {"ID_NACIONALIDADE_MAE", "KAVRO_RH.NACIONALIDADE", "ID_NACIONALIDADE", "CODIGO_NACIONALIDADE",
         "CODIGO_NACIONALIDADE_MAE"},
        {"ID_COR_RACA", "KAVRO_RH.COR_RACA", "ID_COR_RACA", "CODIGO_COR_RACA", "CODIGO_COR_RACA"},
        {"ID_VINCULO_EMPREGATICIO", "KAVRO_RH.VINCULO_EMPREGATICIO", "ID_VINCULO_EMPREGATICIO",
         "CODIGO_VINCULO_EMPREGATICIO", "CODIGO_VINCULO_EMPREGATICIO"},
        {"ID_GRAU_INSTRUCAO", "KAVRO_RH.GRAU_INSTRUCAO", "ID_GRAU_INSTRUCAO", "CODIGO_GRAU_INSTRUCAO",
         "CODIGO_GRAU_INSTRUCAO"},
    };
    for (const Chave &c : chaves) {
        const Field &codigo = campo(Linha, c.Codigo);
        // An empty code is looked up as 0 rather than skipped, so an ID left from an earlier code
        // is always overwritten.
        const Variant valor = codigo.IsNull() || codigo.AsString().trimmed().isEmpty() ? Variant(0) : codigo.Value();
        // Here the ID is the result and the code is the key, the reverse of the look-up in
        // PreencheDescricao.
        campo(Linha, c.Coluna).SetValue(valorDoRegistro(c.Tabela, c.ColunaChave, c.ColunaCodigo, valor));
    }
}

// Returns the message to show, or an empty string when the record passes. It can also change the
// record: a flag of 0 removes a leftover type. Flags other than 0 and 1 pass unchecked.
QString ConfereDeficiencia(DataSet &Linha)
{
    Field &tipo = campo(Linha, "TIPO_DEFICIENCIA");
    const int deficiente = campo(Linha, "DEFICIENTE_FISICO").AsInteger();
    if (deficiente == 0) {
        // A type that is already null is not written again.
        if (!tipo.IsNull())
            tipo.Clear();
        return QString();
    }
    // Blanks count as a missing type.
    if (deficiente == 1 && (tipo.IsNull() || tipo.AsString().trimmed().isEmpty()))
        return QStringLiteral("Informar o Tipo da Deficiência !");
    return QString();
}

// Each pair holds the code as text, then its label, so "2" stands for Auditiva. ConfereDeficiencia
// only tests that a type is present, not that it is in this list.
QList<std::pair<QString, QString>> TiposDeficiencia()
{
    return {{QStringLiteral("1"), QStringLiteral("Fisíca")},   {QStringLiteral("2"), QStringLiteral("Auditiva")},
            {QStringLiteral("3"), QStringLiteral("Visual")},   {QStringLiteral("4"), QStringLiteral("Mental")},
            {QStringLiteral("5"), QStringLiteral("Múltipla")}, {QStringLiteral("6"), QStringLiteral("Reabilitado")}};
}

} // namespace IdentificacaoFolha
