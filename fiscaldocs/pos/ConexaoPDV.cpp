/*
 * Puts the caller's open PGconn behind the point-of-sale alias for one object's lifetime, then
 * detaches it still open.
 */
#include "fiscaldocs/pos/ConexaoPDV.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"

ConexaoPDV::ConexaoPDV(pg_conn *conexao)
{
    if (!conexao)
        throw Exception(QStringLiteral("A conexão do ponto de venda não foi informada."));
    db_ = std::make_unique<Database>(BaseDadosPDV);
    db_->Adopt(conexao);
}

ConexaoPDV::~ConexaoPDV()
{
    db_->CloseDataSets();
    db_->Detach();
}
