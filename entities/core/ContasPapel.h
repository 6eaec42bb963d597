#pragma once

// The ledger accounts of an entity's role (customer, supplier) without the
// windows: which accounts the role may take, the automatic analytic
// account's parameters and package, and the checks of a company's account.
// Each role describes its chart once as a PlanoPapel. A check that refuses
// returns the product's message (empty: accepted).

#include "platform/db/Variant.h"

#include <QString>

namespace ContasPapel {

struct PlanoPapel {
    const char *ContasDoPapel;    // the accounts registered for the role (CODIGO_CONTA_CONTABIL)
    const char *ColunaAtiva;      // the account's active flag the role reads
    const char *CriaConta;        // KAVRO_FIS.PARAMETROS: create the role's accounts automatically
    const char *TipoConta;        // KAVRO_FIS.PARAMETROS: the summary account's classification type
    const char *ExisteConta;      // package function: 'S' when the role has an account in the company
    const char *ExisteVinculada;  // package function: 'S' when the role is linked to an account
    const char *InsereAnalitica;  // package function (company, code, summary number): the analytic account
    const char *NomePapel;        // the role as the parameters' page names it
    const char *Marca;            // the tag written after each statement's verb
};

extern const PlanoPapel Cliente;
extern const PlanoPapel Fornecedor;

// The company itself and the head companies of its branch group, as a list
// for "IN (...)" (numbers of KAVRO_FIS.FILIAL, never typed text).
QString EmpresasDoGrupo(double Empresa);

// Classification types: 'D' "Despesas", 'R' "Receitas", 'C' "Custo",
// 'A' "Ativo", 'P' "Passivo"; any other letter has an empty name.
QString NomeTipoClassificacao(const QString &Tipo);
// The warning of a summary account whose type is not the parametrised one.
QString TextoTipoContaSintetica(const PlanoPapel &Plano, const QString &TipoInformado, const QString &TipoParametrizado);

// The condition of an account (alias CC) the role may take: active, last
// level, registered for the role.
QString CondicaoContaDoPapel(const PlanoPapel &Plano);
// Such accounts of the company (of every company for 0).
int ContasAnaliticas(const PlanoPapel &Plano, double Empresa);
// The company's group creates the role's accounts automatically.
bool UtilizaContaAnaliticaAutomatica(const PlanoPapel &Plano, double Empresa);
// The classification type the summary account must have (empty: any).
QString TipoClassificacaoParametrizado(const PlanoPapel &Plano, double Empresa);
// The package's answers.
bool ExisteContaContabil(const PlanoPapel &Plano, double Empresa, const Variant &Codigo);
bool ExisteContaVinculada(const PlanoPapel &Plano, double Empresa, const Variant &Codigo);
// Creates the analytic account under the summary account and links it to
// the role's row, behind a savepoint of the caller's transaction: a failure
// undoes only this step and is raised. Nothing is committed here.
void InsereContaAnalitica(const PlanoPapel &Plano, const Variant &ContaSintetica, double Empresa, const Variant &Codigo);

// The description of the role's account of that number (any company); null
// when there is none.
Variant DescricaoConta(const PlanoPapel &Plano, const QString &Conta);
// The look-up of the summary accounts (description, number and
// classification; active, with accounts below, of a type the company's
// group creates the role's accounts under).
QString PesquisaContaSintetica(const PlanoPapel &Plano, double Empresa);
// The summary-account exit: the message of an account that cannot be the
// summary account (unknown, inactive, last level, another type); empty when
// it can, with its description in Descricao.
QString VerificaContaSintetica(const PlanoPapel &Plano, const QString &Texto, double Empresa, QString &Descricao);

// A company with a chart of accounts.
bool EmpresaComPlano(const Variant &Empresa);
// The account check of a company row: unknown, not last level, inactive.
// ApenasDoPapel also asks that it is registered for the role. Fills the
// account's key and description when accepted.
QString VerificaContaEmpresa(const PlanoPapel &Plano, const Variant &Empresa, const QString &Conta, bool ApenasDoPapel,
                             Variant &Codigo, QString &Descricao);

} // namespace ContasPapel
