#pragma once

// The payroll codes of an employee or contractor row (KAVRO_RH.FUNCIONARIO):
// the look-up fields of the payroll registers, the company's FPAS, and the
// keys the save derives from the codes typed. Shared by the employee and
// contractor windows, which both edit that row.

#include "platform/db/Variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class DataSet;
class DBEdit;
class Panel;
class SpeedButton;

namespace IdentificacaoFolha {

// A look-up field of the row: a code column with its description beside it,
// a "..." button (F3) opening the shared look-up dialog, and the exit that
// fills the description from the register.
struct PesquisaFolha
{
    const char *Coluna;           // the column the edit shows (and the dialog's value is stored in)
    const char *Rotulo;
    const char *Descricao;        // the description column beside the code (none: the edit alone)
    const char *Sql;              // the dialog's statement
    int Resultado;                // the dialog column stored (1-based)
    int Busca;                    // the column searched by word; 0: every row, no search word
    const char *Tabela;           // where the exit reads the description ...
    const char *ColunaDescricao;  // ... this column ...
    const char *ColunaChave;      // ... of the row whose key equals the code
    bool LimpaSemCodigo = false;  // an empty code also empties the description
};

// The look-ups by column: ID_TIPO_FOLHA, ID_SINDICATO, ID_TIPO_FUNCIONARIO,
// ID_CARGO, ID_HORARIO_TRABALHO, CODIGO_GRAU_INSTRUCAO, ID_TIPO_PAGAMENTO,
// CODIGO_BANCO, CODIGO_VINCULO_EMPREGATICIO, ID_JORNADA_TRABALHO,
// CODIGO_FPAS, CODIGO_OCORRENCIA_SEFIP, ID_CATEGORIA_TRABALHADOR,
// ID_PLANO_SAUDE, ID_CAGED_ADMISSAO; and the personal codes the dependant
// and contractor windows edit: CODIGO_NACIONALIDADE (also _MAE, _PAI),
// CODIGO_ESTADO_CIVIL, CODIGO_COR_RACA, UF (the state's name), CODIGO_BANCO_FGTS,
// CODIGO_EMPRESA, CODIGO_FUNCAO, ID_SEGURADORA and the states UF_NASCIMENTO,
// UF_EMISSAO_RG, UF_EMISSAO_CARTEIRA.
const PesquisaFolha &Pesquisa(const char *Coluna);

// The exit of a look-up field: in edit or insert state, the description of
// a filled code (the cargo also its CBO number); FPAS empties it without a
// code.
void PreencheDescricao(DataSet &Linha, const PesquisaFolha &P);

// A chosen value as the row stores it: the CAGED code becomes its key.
Variant ValorEscolhido(const PesquisaFolha &P, const Variant &Escolhido);

// Lays out the field of a look-up as a row of the panel (edit named
// "DBEdit_" + column) with its button; the chosen value puts the row (given
// when needed, it may be reopened) in edit state, is stored and the exit
// runs; leaving the edit runs the exit too. Returns the edit.
// Depois runs after every exit (the contractor's company also takes its FPAS).
DBEdit *CampoPesquisa(Panel *Pai, const PesquisaFolha &P, std::function<DataSet *()> Linha,
                      std::function<void()> Depois = {});

// The company's payroll parameters (KAVRO_RH.PARAMETRO_FOLHA) and its FPAS.
struct FpasEmpresa
{
    bool Parametro = false;   // the company has a payroll parameter row
    bool Personaliza = false; // PERMITE_PERSONALIZAR_FPAS not 0
    Variant Codigo;           // the FPAS it names (null when none)
    Variant Descricao;
};
FpasEmpresa LeFpasEmpresa(const Variant &Empresa);

// CODIGO_FPAS and DESCRICAO_FPAS take the company's FPAS (empty when it has none).
void CopiaFpas(DataSet &Linha, const FpasEmpresa &Fpas);

// The keys the row stores from the codes typed, before every post:
// ID_OCORRENCIA_SEFIP (a code that matches no register row is a conversion
// error that stops the save; no code empties it), then ID_FPAS,
// ID_ESTADO_CIVIL, ID_NACIONALIDADE (and of the father and mother),
// ID_COR_RACA, ID_VINCULO_EMPREGATICIO and ID_GRAU_INSTRUCAO (null when no
// register row has the code; an empty code is looked up as 0).
void DerivaChaves(DataSet &Linha);

// The disability type goes with the disability: not disabled empties it; the
// message when a disabled person has none (the save is to stop), else empty.
QString ConfereDeficiencia(DataSet &Linha);

// The disability types of the deficiency list.
QList<std::pair<QString, QString>> TiposDeficiencia();

} // namespace IdentificacaoFolha
