#pragma once

// The employee table's row as the employee and contractor windows write it:
// its statements (the contractor's without the columns it never writes), the
// values a new row starts with, and the commit that follows every save.

#include "foundation/RegistroSQL.h"

#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <functional>

class DataSet;
class Database;
class DBGrid;
class DBImage;
class QWidget;
class TabSheet;

namespace LinhaFuncionario {

// The employee row's columns and every right.
const TabelaGravada &TabelaFuncionario();
// The contractor's: the employee's without the payroll, maintenance, login
// and most right columns (four rights are still written by the insert), and
// without the salary.
const TabelaGravada &TabelaTerceiro();

// A new row of the entity (the entity window's record) of type Tipo ('PR',
// 'TR'): active, the rights' and payroll defaults, female, not disabled, the
// entity's address, e-mail, phone and birth date (and RG with CopiaRG), and
// its code: the entity's id for the person's first row, else the next of
// KAVRO_VEN.SQ_ENTIDADE. Returns the code.
Variant NovaLinha(DataSet &Linha, const Query &Entidade, const QString &Tipo, bool CopiaRG);

// The save just written becomes permanent and a new transaction is opened
// for what follows. A failed commit rolls back, puts the row back in edit
// state, says "Erro durante a gravação dos dados." with the database's
// message and aborts.
void ConfirmaGravacao(Database &Banco, DataSet &Linha);

// --- What both windows use -------------------------------------------------------------------

// The library's connection.
Database &Banco();
// One statement on the library's connection.
class Consulta : public Query
{
public:
    explicit Consulta(const char *Sql);
};
// The entity window's record (the entity whose role is edited) and one of its columns.
const Query &Entidade();
Variant DaEntidade(const char *Coluna);
bool Editando(const DataSet &Linha);

// KAVRO.VALIDA_PIS on the trimmed number (an empty one is not checked).
bool PisValido(const QString &Pis);
// A set insurer that KAVRO_FIS.SEGURADORA does not have.
bool SeguradoraDesconhecida(const Variant &Seguradora);
// Runs the role row's save; a database error is shown as "Erro durante a
// gravação dos dados." with its message and ends silently.
void GravaComMensagem(const std::function<void()> &Grava);
// A read-only grid of one of the row's lists, added below what the sheet holds.
DBGrid *Grade(TabSheet *Aba, const QString &Nome, Query *Lista);
// "&Exclui" of one of the row's lists (nothing while Botao is disabled or the
// list empty): asks "Deseja excluir esta linha (<Nome>)?" and deletes the
// list's current row (Sql with CODIGO_FUNCIONARIO and the key column Chave)
// behind a savepoint; Reabre reads the list again, after a failed delete too.
void ExcluiDaLista(const QWidget *Botao, DataSet &Lista, int CodigoFuncionario, const char *Sql, const char *Nome,
                   const char *Chave, const std::function<void()> &Reabre);
// A stored file opened with the desktop: only its base name, in the private
// folder, and only a document (else the user is told).
void AbreArquivoGuardado(const QString &NomeGuardado, const QByteArray &Conteudo, QWidget *Janela);

// The stored row's photo: a chosen file (its name at most 30 characters) is
// written at once into FOTO and NOME_ARQUIVO_FOTO; false when nothing was
// stored (no stored row, no file chosen).
bool EscolheFoto(int CodigoFuncionario);
// Shows the row's stored photo (as a bitmap when its file name says BMP).
void CarregaFoto(int CodigoFuncionario, DBImage *Imagem);
// The signature: a chosen bitmap goes into ASSINATURA of the row (put in
// edit state) and is written at once.
void EscolheAssinatura(DataSet &Linha, int CodigoFuncionario);

} // namespace LinhaFuncionario
