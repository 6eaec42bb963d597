#pragma once

// The customer's ledger accounts without the window: which accounts a
// customer may take, the automatic analytic account's parameters and the
// checks of the accounts by company and by order category. A check that
// refuses returns the product's message (empty: accepted).

#include "platform/db/Variant.h"

class DataSet;

#include <QString>

namespace ContasCliente {

// The company itself and the head companies of its branch group, as a list
// for "IN (...)" (numbers of KAVRO_FIS.FILIAL, never typed text).
QString EmpresasDoGrupo(double Empresa);

// Classification types: 'D' "Despesas", 'R' "Receitas", 'C' "Custo",
// 'A' "Ativo", 'P' "Passivo"; any other letter has an empty name.
QString NomeTipoClassificacao(const QString &Tipo);
// The warning of a summary account whose type is not the parametrised one.
QString TextoTipoContaSintetica(const QString &TipoInformado, const QString &TipoParametrizado);

// Active last-level customer accounts of the company (of every company for 0).
int ContasAnaliticasCliente(double Empresa);
// The company's accounting parameters create customer accounts automatically.
bool UtilizaContaAnaliticaAutomatica(double Empresa);
// The classification type the summary account must have (empty: any).
QString TipoClassificacaoParametrizado(double Empresa);
// KAVRO_FIS.PKG_PARAMETRO_CLIENTE's answers.
bool ExisteContaContabilCliente(double Empresa, const Variant &Cliente);
bool ExisteContaVinculada(double Empresa, const Variant &Cliente);
// Creates the analytic account under the summary account and links it to
// the customer, behind a savepoint of the caller's transaction: a failure
// undoes only this step and is raised.
void InsereContaAnaliticaCliente(const Variant &ContaSintetica, double Empresa, const Variant &Cliente);

// The description of the customer account of that number (active, last
// level, registered for customers); null when there is none.
Variant DescricaoContaCliente(const QString &Conta);
// The summary-account exit: the message of an account that cannot be the
// summary account (unknown, inactive, last level, another type); empty when
// it can, with its description in Descricao.
QString VerificaContaSintetica(const QString &Texto, double Empresa, QString &Descricao);

// A company with a chart of accounts.
bool EmpresaComPlano(const Variant &Empresa);
// The account check of a company row: unknown, not last level, inactive.
// ApenasCliente also asks that it is a customer account (the grid's column
// exit). Fills the account's key and description when accepted.
QString VerificaContaEmpresa(const Variant &Empresa, const QString &Conta, bool ApenasCliente, Variant &Codigo,
                             QString &Descricao);

// The checks of a category account row, in their order; on a refusal the
// message and the column whose edit takes the focus (none: no focus change).
// Fills CODIGO_CONTA_CONTABIL and ID_HISTORICO of an accepted row.
struct RecusaConta {
    QString Mensagem;
    QString Campo;
};
RecusaConta VerificaContaCategoria(DataSet &Linha, const Variant &EmpresaSessao);

} // namespace ContasCliente
